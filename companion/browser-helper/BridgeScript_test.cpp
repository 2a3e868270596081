/*
 * Checks which JSON texts bridgeMessage accepts: first two good messages with their contents, then
 * a table of wrong shapes, names and lengths around the limit.
 */
#include "BridgeScript.h"

#include <gtest/gtest.h>

using BridgeScript::bridgeMessage;

TEST(BridgeScript, ThreeStringsOfAKnownMessagePass)
{
    const auto login = bridgeMessage(R"(["login_msg","demo@sonaro.local","demo1234","on"])");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(*login, (std::vector<std::string>{"login_msg", "demo@sonaro.local", "demo1234", "on"}));
    const auto down = bridgeMessage(R"(["DownSomething","1","雨声","http://127.0.0.1:8090"])");
    ASSERT_TRUE(down.has_value());
    // Text outside ASCII comes back byte for byte.
    EXPECT_EQ((*down)[2], "雨声");
}

TEST(BridgeScript, EveryOtherShapeIsRefused)
{
    // The two sides of the limit: 1025 units are refused, 1024 pass.
    const std::string longText(BridgeScript::maxBridgeArgument + 1, 'a');
    const std::string longestText(BridgeScript::maxBridgeArgument, 'a');
    // 1024 characters of three bytes each: counted as the script counts (UTF-16 units).
    std::string longestChinese;
    // This makes 3072 bytes but 1024 units, so a check that counted bytes would wrongly refuse it;
    // one more character in the last case goes over.
    for (std::size_t i = 0; i < BridgeScript::maxBridgeArgument; ++i)
        longestChinese += "雨";
    const struct
    {
        // The shape cases differ from a good message in the number of strings, a type, the outer
        // value or the name.
        std::string json;
        bool passes;
    } cases[] = {
        {R"(["login_msg","a","b"])", false},
        {R"(["login_msg","a","b","c","d"])", false},
        {R"(["login_msg","a",2,"c"])", false},
        {R"(["login_msg","a",null,"c"])", false},
        {R"(["login_msg","a",["b"],"c"])", false},
        {R"({"0":"login_msg"})", false},
        {R"("login_msg")", false},
        {R"(["other","a","b","c"])", false},
        {"not json", false},
        {"[\"login_msg\",\"" + longText + "\",\"b\",\"c\"]", false},
        {"[\"login_msg\",\"" + longestText + "\",\"b\",\"c\"]", true},
        {"[\"DownSomething\",\"1\",\"" + longestChinese + "\",\"c\"]", true},
        {"[\"DownSomething\",\"1\",\"" + longestChinese + "雨\",\"c\"]", false},
    };
    // The failure text is cut to 60 bytes to keep the long cases readable.
    for (const auto& c : cases)
        EXPECT_EQ(bridgeMessage(c.json).has_value(), c.passes) << c.json.substr(0, 60);
}
