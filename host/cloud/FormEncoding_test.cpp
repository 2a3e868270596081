/*
 * Pins down the exact text FormEncoding produces, first for single strings and then for joined
 * pairs.
 */
#include "cloud/FormEncoding.h"

#include <gtest/gtest.h>

TEST(FormEncoding, KeepsOnlyLettersDigitsAndTheSixMarks)
{
    EXPECT_EQ(FormEncoding::escape("AZaz09_-.~()"), "AZaz09_-.~()");
    EXPECT_EQ(FormEncoding::escape("a+b/c="), "a%2Bb%2Fc%3D");
    EXPECT_EQ(FormEncoding::escape(" &%*!'\"?#:@"), "%20%26%25%2A%21%27%22%3F%23%3A%40");
    // UTF-8 bytes of U+4E2D U+6587, each escaped in upper-case hexadecimal.
    EXPECT_EQ(FormEncoding::escape(juce::CharPointer_UTF8("中文")), "%E4%B8%AD%E6%96%87");
}

TEST(FormEncoding, PairsInOrderAndAnEmptyValueAsItsNameAlone)
{
    EXPECT_EQ(FormEncoding::encode({}), "");
    // Both "=" of the Base64 value become "%3D", which leaves the one after "pwd" as the only
    // plain "=" in that pair.
    EXPECT_EQ(
        FormEncoding::encode({{"user", "ab"}, {"pwd", "dGVzdA=="}, {"remember", ""}, {"z", "1"}}),
        "user=ab&pwd=dGVzdA%3D%3D&remember&z=1");
}
