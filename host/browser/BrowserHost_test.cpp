#include "browser/BrowserHost.h"

#include "settings/MyMessage.h"

#include <gtest/gtest.h>

namespace
{
using Line = std::vector<std::string>;

/** A host without a helper: what it would send is kept, what the program
    would do is recorded. */
struct BrowserHostTest : ::testing::Test
{
    struct Saved
    {
        juce::String user, password;
        bool autoLogin;
    };

    BrowserHostTest()
    {
        BrowserHost::Program program;
        program.saveCredentials = [this](const juce::String& u, const juce::String& p, bool a) {
            saved.push_back({u, p, a});
        };
        program.postToMainWindow = [this](juce::Message* m) {
            posted.emplace_back(dynamic_cast<MyMessage*>(m));
            return true;
        };
        program.setSessionCookie = [this](const juce::String& n, const juce::String& v) {
            cookie = {n, v};
            return true;
        };
        host = std::make_unique<BrowserHost>("http://127.0.0.1:8090", program);
        host->sendForTests = [this](const Line& line) { sent.push_back(line); };
    }

    void report(const Line& line) { host->handleHelperLine(line); }

    std::unique_ptr<BrowserHost> host;
    std::vector<Line> sent;
    std::vector<Saved> saved;
    std::vector<std::unique_ptr<MyMessage>> posted;
    std::pair<juce::String, juce::String> cookie;
};
} // namespace

TEST_F(BrowserHostTest, OnlinePagesAreReadyWhenTwoOrMoreHaveTheirDocuments)
{
    EXPECT_FALSE(host->onlinePagesReady());
    report({"created", "sonaro-downmp3-wnd-89757", "11"});
    report({"created", "sonaro-news-wnd-89757", "12"});
    report({"document", "sonaro-downmp3-wnd-89757"});
    report({"document", "sonaro-news-wnd-89757"});
    EXPECT_FALSE(host->onlinePagesReady()); // the news page is not a shop page
    report({"created", "sonaro-downeffect-wnd-89757", "13"});
    EXPECT_FALSE(host->onlinePagesReady());
    report({"document", "sonaro-downeffect-wnd-89757"});
    EXPECT_TRUE(host->onlinePagesReady());
    // The login dialog joins the online pages; until its page is there, they wait.
    report({"created", "login-dlg", "14"});
    EXPECT_FALSE(host->onlinePagesReady());
    report({"closed", "login-dlg"});
    EXPECT_TRUE(host->onlinePagesReady());
    EXPECT_EQ(host->browsersOf(BrowserWindows::Handler::online),
              (juce::StringArray{"sonaro-downmp3-wnd-89757", "sonaro-downeffect-wnd-89757"}));
}

TEST_F(BrowserHostTest, WebLoginSavesCopiesTheSessionAndReloadsTheHandlersPages)
{
    report({"login_msg", "login-dlg", "online", "http://127.0.0.1:8090/login",
            "demo@sonaro.local", "demo1234", "on"});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].user, "demo@sonaro.local");
    EXPECT_EQ(saved[0].password, "demo1234");
    EXPECT_TRUE(saved[0].autoLogin);
    ASSERT_EQ(sent, (std::vector<Line>{{"visit-cookies"}}));
    report({"cookies", "lang", "zh-CN", "beegosessionID", "0123456789abcdef0123456789abcdef"});
    EXPECT_EQ(cookie.first, "beegosessionID");
    EXPECT_EQ(cookie.second, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(sent.back(), (Line{"reload", "online"}));
}

TEST_F(BrowserHostTest, OnlyOnTurnsAutomaticLoginOn)
{
    for (const char* flag : {"1", "true", "", "ON"})
        report({"login_msg", "login-dlg", "online", "http://127.0.0.1:8090/login", "a", "b", flag});
    report({"login_msg", "login-dlg", "online", "http://127.0.0.1:8090/login", "a", "b", "on"});
    ASSERT_EQ(saved.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(saved[size_t(i)].autoLogin) << i;
    EXPECT_TRUE(saved[4].autoLogin);
}

TEST_F(BrowserHostTest, BridgeCallsFromOtherOriginsChangeNothing)
{
    for (const char* page : {"http://127.0.0.1:8091/login", "http://evil.example/",
                             "about:blank", ""})
    {
        report({"login_msg", "login-dlg", "online", page, "a", "b", "on"});
        report({"DownSomething", "sonaro-downmp3-wnd-89757", "online", page, "1", "rain",
                "http://127.0.0.1:8090"});
    }
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(BrowserHostTest, DownloadRequestsReachTheMainWindowOnlyWhenSound)
{
    const std::string page = "http://127.0.0.1:8090/down-sound";
    report({"DownSomething", "v", "online", page, "1", "pack/rain", "http://127.0.0.1:8090"});
    report({"DownSomething", "v", "online", page, "2", "echo", "http://127.0.0.1:8090"});
    report({"DownSomething", "v", "online", page, "3", "x", "http://127.0.0.1:8090"});
    report({"DownSomething", "v", "online", page, "1", "x", "http://evil.example:8090"});
    report({"DownSomething", "v", "online", page, "1", "x"}); // a field short
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->code, 31);
    EXPECT_EQ(posted[0]->intValue, 1);
    EXPECT_EQ(posted[0]->text1, "pack/rain");
    EXPECT_EQ(posted[0]->text2, "http://127.0.0.1:8090");
    EXPECT_EQ(posted[1]->intValue, 2);
}

TEST_F(BrowserHostTest, CookieOperationsReloadTheOnlinePagesOnceDone)
{
    host->setBrowserSessionCookie("beegosessionID", "abc");
    EXPECT_EQ(sent.back(), (Line{"set-cookie", "beegosessionID", "abc", "127.0.0.1"}));
    report({"cookie-set", "0"});
    EXPECT_EQ(sent.size(), 1u); // a failed write reloads nothing
    report({"cookie-set", "1"});
    EXPECT_EQ(sent.back(), (Line{"reload", "online"}));
    host->deleteBrowserSession();
    EXPECT_EQ(sent.back(), (Line{"delete-cookie", "beegosessionID"}));
    report({"cookie-deleted", "beegosessionID"});
    EXPECT_EQ(sent.back(), (Line{"reload", "online"}));
}

TEST_F(BrowserHostTest, NewsButtonsActOnTheFirstNewsBrowser)
{
    host->newsGoBack();
    EXPECT_TRUE(sent.empty()); // no news page yet
    report({"created", "sonaro-news-wnd-89757", "12"});
    host->newsGoBack();
    host->newsGoForward();
    host->newsReload();
    EXPECT_EQ(sent, (std::vector<Line>{{"back", "sonaro-news-wnd-89757"},
                                        {"forward", "sonaro-news-wnd-89757"},
                                        {"reload", "news"}}));
}
