/*
 * Tests the service over real HTTP: every test starts its own server with a small content folder,
 * sends requests through an httplib client and checks status, headers or body. The Running fixture
 * sets this up and removes it again, and its post() and login() helpers carry the session cookie
 * from one request to the next. Many checks search for "code":0 without spaces, so a change in how
 * answers are written breaks them.
 */
#include "service/ReferenceService.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace
{
std::string base64(const std::string& text)
{
    return juce::Base64::toBase64(text).toStdString();
}

struct Running
{
    // The folder layout decides the item names: sound/pack/rain.mp3 is asked for as "pack/rain",
    // vst/Resonaut.so as "Resonaut". Options.port stays 0, so tests running side by side do not
    // compete for a port.
    Running()
    {
        content.getChildFile("sound/pack").createDirectory();
        content.getChildFile("sound/pack/rain.mp3").replaceWithText("RAIN");
        content.getChildFile("effect/rack").createDirectory();
        content.getChildFile("effect/rack/warm.efx").replaceWithText("EFX");
        content.getChildFile("effect/rack/warm.plugins.json").replaceWithText("[\"Resonaut\"]");
        content.getChildFile("vst").createDirectory();
        content.getChildFile("vst/Resonaut.so").replaceWithText("ELF");
        ReferenceService::Options options;
        options.contentFolder = content;
        options.demoEmail = "demo@sonaro.local";
        options.demoPassword = "demo1234";
        // EXPECT and not ASSERT, since a failing ASSERT returns from the function in a way a
        // constructor does not allow.
        EXPECT_TRUE(service.start(options));
        client = std::make_unique<httplib::Client>("127.0.0.1", service.port());
    }
    ~Running()
    {
        // The server stops before the folder its catalogue reads from is deleted.
        service.stop();
        content.deleteRecursively();
    }

    httplib::Result post(const std::string& path, const httplib::Params& form,
                         const std::string& cookie = {})
    {
        httplib::Headers headers;
        if (!cookie.empty())
            headers.emplace("Cookie", "beegosessionID=" + cookie);
        return client->Post(path.c_str(), headers, form);
    }

    std::string login()
    {
        auto res = post("/login", {{"email", "demo@sonaro.local"}, {"password", "demo1234"}});
        if (!res)
            return {};
        // Goes through all headers, as a lookup by name alone would give the "lang" cookie first.
        // "beegosessionID=" has 15 characters, so the 32 of the session start at index 15.
        for (const auto& [name, value] : res->headers)
            if (name == "Set-Cookie" && value.rfind("beegosessionID=", 0) == 0)
                return value.substr(15, 32);
        return {};
    }

    // createTempFile() only picks an unused name; the first createDirectory() in the constructor
    // makes the folder.
    juce::File content = juce::File::createTempFile("content");
    ReferenceService service;
    std::unique_ptr<httplib::Client> client;
};
} // namespace

TEST(ReferenceService, LoginAnswersCode0AndASessionCookieAmongSeveral)
{
    Running s;
    auto res = s.post("/login", {{"email", "demo@sonaro.local"}, {"password", "demo1234"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("\"code\":0"), std::string::npos);
    EXPECT_EQ(res->get_header_value_count("Set-Cookie"), 2u);
    // Index 1 relies on the order in which the service adds its cookies: "lang" has index 0.
    const auto cookie = res->get_header_value("Set-Cookie", 1);
    EXPECT_TRUE(juce::String(cookie).matchesWildcard("beegosessionID=*; Path=/; HttpOnly", false))
        << cookie;
    // The first ";" ends the value: at index 47 it leaves 47 - 15 = 32 characters.
    EXPECT_EQ(cookie.find(';') - 15, 32u);

    // A wrong password, an unknown account and empty fields must look alike: no code 0 and no
    // cookie, not even "lang".
    for (const auto& [email, password] : std::vector<std::pair<std::string, std::string>>{
             {"demo@sonaro.local", "wrong"}, {"nobody@sonaro.local", "demo1234"}, {"", ""}})
    {
        res = s.post("/login", {{"email", email}, {"password", password}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body.find("\"code\":0"), std::string::npos) << email;
        EXPECT_FALSE(res->has_header("Set-Cookie"));
    }
}

TEST(ReferenceService, TheSessionLastsUntilLogout)
{
    Running s;
    EXPECT_NE(s.post("/get-login-status", {}, "")->body.find("\"code\":1"), std::string::npos);
    const auto session = s.login();
    ASSERT_EQ(session.size(), 32u);
    // The same session value is used here and in the next two requests; only the logout between
    // the status checks turns the answer from 0 to 1.
    EXPECT_NE(s.post("/get-login-status", {}, session)->body.find("\"code\":0"), std::string::npos);
    EXPECT_NE(s.post("/logout", {}, session)->body.find("\"code\":0"), std::string::npos);
    EXPECT_NE(s.post("/get-login-status", {}, session)->body.find("\"code\":1"), std::string::npos);
    EXPECT_NE(s.post("/get-login-status", {}, std::string(32, '0'))->body.find("\"code\":1"),
              std::string::npos);
}

TEST(ReferenceService, ContentRequestsNameTheirItemInBase64)
{
    Running s;
    struct Case
    {
        const char* path;
        std::string name;
        int status;
    };
    // "../vst/Resonaut" leads back to the very file the row above it gets with 200, so its 404
    // cannot come from a missing file.
    for (const auto& c : {Case{"/get-sound-extra-info", "pack/rain", 200},
                          Case{"/get-sound-extra-info", "pack/none", 404},
                          Case{"/get-sound-content", "pack/rain", 200},
                          Case{"/get-sound-content", "../effect/rack/warm", 404},
                          Case{"/get-effect-extra-info", "rack/warm", 200},
                          Case{"/get-effect-content", "rack/warm", 200},
                          Case{"/get-dll-content", "Resonaut", 200},
                          Case{"/get-dll-content", "../vst/Resonaut", 404}})
    {
        const auto res = s.post(c.path, {{"soundName", base64(c.name)}});
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path << " " << c.name;
    }
    EXPECT_EQ(s.post("/get-effect-extra-info", {{"soundName", base64("rack/warm")}})->body,
              "[\"Resonaut\"]");
    // No soundName at all, and text that is not Base64, get the same 404 as an unknown item.
    EXPECT_EQ(s.post("/get-sound-content", {})->status, 404);
    EXPECT_EQ(s.post("/get-sound-content", {{"soundName", "***"}})->status, 404);

    const auto zip = s.post("/get-sound-content", {{"soundName", base64("pack/rain")}});
    EXPECT_EQ(zip->get_header_value("Content-Type"), "application/zip");
    // With false the stream does not copy the body, so zip has to outlive both the stream and the
    // archive.
    juce::MemoryInputStream in(zip->body.data(), zip->body.size(), false);
    juce::ZipFile archive(in);
    ASSERT_EQ(archive.getNumEntries(), 1);
    EXPECT_EQ(archive.getEntry(0)->filename, "rain.mp3");
}

TEST(ReferenceService, ServesTheBrowserPages)
{
    Running s;
    for (const char* path : {"/login", "/down-sound", "/down-effect", "/user-register",
                             "/user-info-static", "/recharge", "/modify-password",
                             "/retrieve-password", "/bbs"})
    {
        const auto res = s.client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    }
    // The function names and the order of their arguments are what the embedded browser relies on,
    // so they are checked as literal text.
    EXPECT_NE(s.client->Get("/login")->body.find("NativeLogin(email, password, auto)"),
              std::string::npos);
    const auto shop = s.client->Get("/down-sound")->body;
    EXPECT_NE(shop.find("data-name=\"pack/rain\""), std::string::npos);
    EXPECT_NE(shop.find("NativeDownload(\"1\", name, prefix)"), std::string::npos);
    EXPECT_NE(shop.find("var prefix = \"" + s.service.address() + "\""), std::string::npos);
    EXPECT_EQ(s.client->Get("/nothing")->status, 404);
}

TEST(ReferenceService, RegisteredAccountsLogInAndChangeTheirPassword)
{
    Running s;
    EXPECT_NE(s.post("/user-register", {{"email", "new@x.y"}, {"password", "pw1"}})->body.find(
                  "\"code\":0"),
              std::string::npos);
    // The second registration brings another password and must be refused; the login with "pw1"
    // that follows shows that the first password was kept.
    EXPECT_NE(s.post("/user-register", {{"email", "new@x.y"}, {"password", "pw2"}})->body.find(
                  "\"code\":1"),
              std::string::npos);
    auto res = s.post("/login", {{"email", "new@x.y"}, {"password", "pw1"}});
    ASSERT_NE(res->body.find("\"code\":0"), std::string::npos);
    const auto cookie = res->get_header_value("Set-Cookie", 1).substr(15, 32);
    EXPECT_NE(s.post("/modify-password", {{"oldPassword", "pw1"}, {"newPassword", "pw3"}}, cookie)
                  ->body.find("\"code\":0"),
              std::string::npos);
    // Asks the store directly, so the check does not depend on the login route.
    EXPECT_TRUE(s.service.accounts().checkPassword("new@x.y", "pw3"));
}
