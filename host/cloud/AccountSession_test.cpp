#include "cloud/AccountSession.h"

#include "cloud/BrowserSession.h"
#include "cloud/LogoutThread.h"
#include "cloud/Portrait.h"
#include "cloud/ServiceConfig.h"
#include "cloud/SessionCookie.h"
#include "cloud/testing/LocalHttpServer.h"
#include "service/ReferenceService.h"
#include "settings/MyMessage.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using sonaro::testing::LocalHttpServer;

namespace
{
const char* const demoEmail = "demo@sonaro.local";
const char* const demoPassword = "demo1234";

/** The messages a login announces to the main window, kept as (code, value). */
struct MainWindow
{
    AccountSession::PostToMainWindow post()
    {
        return [this](juce::Message* message)
        {
            std::unique_ptr<juce::Message> owned(message);
            if (auto* my = dynamic_cast<MyMessage*>(message))
            {
                std::lock_guard guard(lock);
                posted.emplace_back(my->code, my->intValue);
            }
            return true;
        };
    }
    std::vector<std::pair<int, int>> messages()
    {
        std::lock_guard guard(lock);
        return posted;
    }
    std::mutex lock;
    std::vector<std::pair<int, int>> posted;
};

/** What the browser's cookie store was asked to do. */
struct Browser
{
    Browser()
    {
        BrowserSession::install({[this](const juce::String& name, const juce::String& value)
                                 {
                                     std::lock_guard guard(lock);
                                     calls.add("set " + name + "=" + value);
                                 },
                                 [this]
                                 {
                                     std::lock_guard guard(lock);
                                     calls.add("delete");
                                 }});
    }
    ~Browser() { BrowserSession::install({}); }
    juce::StringArray seen()
    {
        std::lock_guard guard(lock);
        return calls;
    }
    std::mutex lock;
    juce::StringArray calls;
};

/** The reference service with the demo account, installed as the program's service. */
struct Service
{
    Service()
    {
        content.createDirectory();
        ReferenceService::Options options;
        options.contentFolder = content;
        options.demoEmail = demoEmail;
        options.demoPassword = demoPassword;
        EXPECT_TRUE(service.start(options));
        ServiceConfig::install(ServiceConfig(service.address(), service.address() + "/bbs"));
        SessionCookie::setSessionCookie("", "");
    }
    ~Service() { content.deleteRecursively(); }
    juce::File content = juce::File::createTempFile("content");
    ReferenceService service;
};

struct Files
{
    Files() { folder.createDirectory(); }
    ~Files() { folder.deleteRecursively(); }
    CredentialCache cache(const char* user = "me") const
    {
        return CredentialCache(sonaro::UserDataProtection(
                                   folder.getChildFile(user).getFullPathName().toStdString()),
                               CredentialCache::buildLegacyKey());
    }
    juce::File folder = juce::File::createTempFile("account");
    juce::File file = folder.getChildFile("sound_cache.data");
};

bool waitFor(const std::function<bool()>& condition, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

LocalHttpServer::Responder always(std::string reply)
{
    return [reply](const std::string&, int) { return reply; };
}
} // namespace

TEST(AccountSession, AutoLoginWithASavedCacheSetsTheSessionCookieAndThePortrait)
{
    Service s;
    Files f;
    Browser browser;
    MainWindow saving, starting;
    AccountSession::saveCredentials(f.cache(), f.file, demoEmail, demoPassword, true,
                                    saving.post());
    EXPECT_EQ(saving.messages(), (std::vector<std::pair<int, int>>{{29, 1}}));

    ASSERT_TRUE(AccountSession::autoLogin(f.cache(), f.file, starting.post()));
    EXPECT_EQ(starting.messages(), (std::vector<std::pair<int, int>>{{29, 1}}));
    const auto cookie = SessionCookie::get();
    EXPECT_EQ(cookie.name, "beegosessionID");
    EXPECT_EQ(cookie.value.length(), 32);
    // The service knows the session; the browser got the same cookie.
    EXPECT_EQ(s.service.accounts().sessionAccount(cookie.value.toStdString()).value_or(""),
              demoEmail);
    EXPECT_EQ(browser.seen(), juce::StringArray({"set beegosessionID=" + cookie.value}));

    // The portrait follows the announcement (the main window forwards code 29).
    Portrait portrait(f.folder);
    portrait.setLoggedIn(starting.messages()[0].second != 0);
    EXPECT_TRUE(portrait.isLoggedIn());
}

TEST(AccountSession, NoLoginRequestWithoutAUsableCacheAskingForIt)
{
    LocalHttpServer server(always(LocalHttpServer::answer(200, "{\"code\":0}")));
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    Files f;
    MainWindow window;
    const auto tryLogin = [&] { return AccountSession::autoLogin(f.cache(), f.file, window.post()); };

    EXPECT_FALSE(tryLogin()); // no file
    AccountSession::saveCredentials(f.cache(), f.file, demoEmail, demoPassword, false, {});
    EXPECT_FALSE(tryLogin()); // flag "0"
    EXPECT_FALSE(AccountSession::autoLogin(f.cache("someone-else"), f.file, window.post()));
    f.file.replaceWithText(CredentialCache::document(demoEmail, demoPassword, true));
    EXPECT_FALSE(tryLogin()); // neither stored form
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(window.messages().empty());
}

TEST(AccountSession, TheSessionIdIsFoundAmongSeveralSetCookieHeaders)
{
    const std::string id = "0123456789abcdef0123456789ABCDEF";
    LocalHttpServer server(always(LocalHttpServer::answer(
        200, "{\"code\":0,\"msg\":\"ok\"}",
        "Set-Cookie: lang=zh-CN; Path=/\r\nSet-Cookie: beegosessionID=" + id +
            "; Path=/; HttpOnly\r\nSet-Cookie: theme=dark\r\n")));
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    SessionCookie::setSessionCookie("", "");
    Files f;
    MainWindow window;
    AccountSession::saveCredentials(f.cache(), f.file, "u@x.y", "p&w=1", true, {});

    EXPECT_TRUE(AccountSession::autoLogin(f.cache(), f.file, window.post()));
    EXPECT_EQ(SessionCookie::sessionCookieValue(), juce::String(id));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(juce::String(server.requests()[0]).startsWith("POST /login HTTP/1.1"));
    EXPECT_TRUE(juce::String(server.requests()[0]).endsWith("\r\n\r\nemail=u%40x.y&password=p%26w%3D1"));
    EXPECT_FALSE(juce::String(server.requests()[0]).contains("Cookie:"));
}

TEST(AccountSession, ALoginAnswerDecidesWhatIsAnnounced)
{
    struct Case
    {
        std::string reply;
        bool announced;
    };
    for (const auto& c :
         {Case{LocalHttpServer::answer(200, "{\"code\":0}"), true}, // no cookie: announced, no session
          Case{LocalHttpServer::answer(200, "{\"code\":1}", "Set-Cookie: beegosessionID=abc\r\n"), false},
          Case{LocalHttpServer::answer(500, "{\"code\":0}"), false},
          Case{LocalHttpServer::answer(200, "{\"code\": 0}"), false}})
    {
        LocalHttpServer server(always(c.reply));
        ServiceConfig::install(ServiceConfig(server.address(), "forum"));
        SessionCookie::setSessionCookie("", "");
        Files f;
        MainWindow window;
        AccountSession::saveCredentials(f.cache(), f.file, "u", "p", true, {});
        EXPECT_FALSE(AccountSession::autoLogin(f.cache(), f.file, window.post())) << c.reply;
        EXPECT_EQ(window.messages().size(), c.announced ? 1u : 0u) << c.reply;
        EXPECT_EQ(SessionCookie::sessionCookieValue(), "") << c.reply;
    }
    // A refused login on the service itself.
    Service s;
    Files f;
    MainWindow window;
    AccountSession::saveCredentials(f.cache(), f.file, demoEmail, "wrong", true, {});
    EXPECT_FALSE(AccountSession::autoLogin(f.cache(), f.file, window.post()));
    EXPECT_TRUE(window.messages().empty());
}

TEST(AccountSession, TheHeartbeatAsksOnlyWhileLoggedIn)
{
    std::atomic<int> statusRequests{0};
    LocalHttpServer server(
        [&](const std::string& request, int)
        {
            if (request.rfind("POST /get-login-status ", 0) == 0 &&
                request.find("\r\nCookie:beegosessionID=s1\r\n") != std::string::npos)
                ++statusRequests;
            return LocalHttpServer::answer(200, "{\"code\":0}");
        });
    ServiceConfig::install(ServiceConfig(server.address(), "forum"));
    SessionCookie::setSessionCookie("beegosessionID", "s1");
    Files f;
    Portrait portrait(f.folder, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.requests().size(), 0u);

    portrait.setLoggedIn(true);
    EXPECT_TRUE(waitFor([&] { return statusRequests >= 3; }));
    portrait.setLoggedIn(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto stopped = server.requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.requests().size(), stopped);
    EXPECT_EQ(size_t(statusRequests.load()), stopped);
}

TEST(AccountSession, LogoutEndsTheSessionAndTheNextStartLogsInAgain)
{
    Service s;
    Files f;
    Browser browser;
    MainWindow window;
    AccountSession::saveCredentials(f.cache(), f.file, demoEmail, demoPassword, true, {});
    ASSERT_TRUE(AccountSession::autoLogin(f.cache(), f.file, window.post()));
    const auto first = SessionCookie::sessionCookieValue();

    Portrait portrait(f.folder);
    portrait.setLoggedIn(true);
    portrait.handleMenuResult(Portrait::logout);
    EXPECT_FALSE(portrait.isLoggedIn());
    ASSERT_TRUE(waitFor([&] { return browser.seen().contains("delete"); }));
    EXPECT_FALSE(s.service.accounts().sessionAccount(first.toStdString()).has_value());
    // The cookie and the cache stay: the next start logs in again.
    EXPECT_EQ(SessionCookie::sessionCookieValue(), first);
    ASSERT_TRUE(AccountSession::autoLogin(f.cache(), f.file, window.post()));
    EXPECT_NE(SessionCookie::sessionCookieValue(), first);
    EXPECT_TRUE(s.service.accounts()
                    .sessionAccount(SessionCookie::sessionCookieValue().toStdString())
                    .has_value());
}

TEST(AccountSession, TheAccountMenuFollowsTheLoginState)
{
    const auto items = [](bool loggedIn)
    {
        juce::StringArray out;
        const auto menu = Portrait::accountMenu(loggedIn);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            out.add(juce::String(it.getItem().itemID) + " " + it.getItem().text);
        return out;
    };
    const auto utf8 = [](std::initializer_list<const char*> texts)
    {
        juce::StringArray out;
        for (const char* text : texts)
            out.add(juce::String::fromUTF8(text));
        return out;
    };
    EXPECT_EQ(items(true), utf8({"1 个人资料", "2 注册账号", "6 修改密码", "4 充值", "5 退出"}));
    EXPECT_EQ(items(false), utf8({"2 注册账号", "7 找回密码", "3 登录"}));

    Files f;
    Portrait portrait(f.folder);
    std::vector<int> opened;
    portrait.openAccountDialog = [&](Portrait::MenuId id) { opened.push_back(id); };
    for (int id : {1, 2, 3, 4, 6, 7, 0, 99})
        portrait.handleMenuResult(id);
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3, 4, 6, 7}));
    portrait.resized();
    EXPECT_EQ(portrait.getMenuButton().getBounds(), juce::Rectangle<int>(65, 15, 20, 20));
    EXPECT_EQ(portrait.getMenuButton().getName(), "menubtn");
}
