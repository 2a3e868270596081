/*
 * Checks the line coding first by a round trip, then against a line written by hand, which shows a
 * mistake that encoder and decoder make alike, and last with lines the decoder must refuse.
 */
#include "common/BridgeLine.h"

#include <gtest/gtest.h>

using namespace Tessera::Platform;

TEST(BridgeLine, FieldsWithSeparatorsAndEscapesComeBackUnchanged)
{
    const std::vector<std::vector<std::string>> cases = {
        {"login_msg", "demo@sonaro.local", "pa\tss\\word", "on"},
        {"DownSomething", "1", "雨声\nline two", "http://127.0.0.1:8090"},
        {""},
        {"", "", ""},
        {"a\\tb", "\r\n", "\\"},
    };
    for (const auto& fields : cases)
    {
        const auto line = encodeBridgeLine(fields);
        ASSERT_EQ(line.back(), '\n');
        // Exactly one newline: the line's end.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
        // The decoder refuses a raw newline, so the one that ends the line is cut off first.
        const auto decoded = decodeBridgeLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, fields);
    }
}

TEST(BridgeLine, KnownLineDecodesToItsFields)
{
    const auto fields = decodeBridgeLine("reload\tonline\\ttab\\\\x");
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(*fields, (std::vector<std::string>{"reload", "online\ttab\\x"}));
}

TEST(BridgeLine, MalformedLinesAreRefused)
{
    for (const std::string_view bad : {"a\\", "a\\x", "a\nb", "a\rb", "\\0"})
        EXPECT_FALSE(decodeBridgeLine(bad).has_value()) << bad;
    // The limit itself is still allowed: 64 bytes pass a limit of 64, 65 do not.
    EXPECT_FALSE(decodeBridgeLine(std::string(65, 'a'), 64).has_value());
    EXPECT_TRUE(decodeBridgeLine(std::string(64, 'a'), 64).has_value());
}
