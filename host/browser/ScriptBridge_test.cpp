#include "browser/ScriptBridge.h"

#include <gtest/gtest.h>

TEST(ScriptBridge, OnlyPagesOfTheServiceOriginAreServicePages)
{
    const juce::String base = "http://127.0.0.1:8090";
    const struct
    {
        const char* page;
        bool ours;
    } cases[] = {
        {"http://127.0.0.1:8090/login", true},
        {"http://127.0.0.1:8090/down-sound?x=1#y", true},
        {"HTTP://127.0.0.1:8090/", true},
        {"http://127.0.0.1:8091/login", false},     // another port
        {"https://127.0.0.1:8090/login", false},    // another scheme
        {"http://localhost:8090/login", false},     // another host name
        {"http://127.0.0.1:8090@evil.example/", false},
        {"http://127.0.0.1:80901/", false},
        {"file:///tmp/login.html", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptBridge::isServicePage(c.page, base), c.ours) << c.page;
    // Default ports count as written.
    EXPECT_TRUE(ScriptBridge::isServicePage("http://shop.example/x", "http://shop.example:80"));
    EXPECT_FALSE(ScriptBridge::isServicePage("http://127.0.0.1:8090/", "not an address"));
}

TEST(ScriptBridge, DownloadPrefixMustBeOnTheServiceHost)
{
    const juce::String base = "http://127.0.0.1:8090";
    EXPECT_TRUE(ScriptBridge::isServiceAddress("http://127.0.0.1:8090", base));
    EXPECT_TRUE(ScriptBridge::isServiceAddress("https://127.0.0.1", base));
    EXPECT_TRUE(ScriptBridge::isServiceAddress("http://127.0.0.1:8091/content", base));
    EXPECT_FALSE(ScriptBridge::isServiceAddress("http://evil.example:8090", base));
    EXPECT_FALSE(ScriptBridge::isServiceAddress("http://127.0.0.1.evil.example", base));
    EXPECT_FALSE(ScriptBridge::isServiceAddress("http://127.0.0.1@evil.example", base));
    EXPECT_FALSE(ScriptBridge::isServiceAddress("file:///etc", base));
    EXPECT_FALSE(ScriptBridge::isServiceAddress("http://127.0.0.1:8090", ""));
    EXPECT_EQ(ScriptBridge::hostOf("http://Shop.Example:8090/x"), "shop.example");
}

TEST(ScriptBridge, OnlyKindsOneAndTwoAreDownloads)
{
    EXPECT_EQ(ScriptBridge::downloadKind("1"), 1);
    EXPECT_EQ(ScriptBridge::downloadKind("2"), 2);
    for (const char* other : {"3", "0", "", "01", " 1", "1x", "-1"})
        EXPECT_FALSE(ScriptBridge::downloadKind(other).has_value()) << other;
}

TEST(ScriptBridge, SessionCookieIsTheServiceSessionWhateverItsPlace)
{
    using Pairs = juce::StringArray;
    const auto pick = [](const Pairs& p) { return ScriptBridge::sessionCookieOf(p); };
    const auto first = pick(Pairs{"beegosessionID", "abc", "lang", "zh-CN"});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, "beegosessionID");
    EXPECT_EQ(first->second, "abc");
    EXPECT_EQ(pick(Pairs{"lang", "zh-CN", "beegosessionID", "abc"})->second, "abc");
    // Without one, the last complete cookie.
    EXPECT_EQ(pick(Pairs{"a", "1", "b", "2", "c", ""})->first, "b");
    EXPECT_FALSE(pick(Pairs{"", "1", "x", ""}).has_value());
    EXPECT_FALSE(pick(Pairs{}).has_value());
}
