/*
 * Checks the accepted form of a key, the refused ones, and that the build key equals the one the
 * test is configured with.
 */
#include "cloud/ConfigurationKey.h"

#include <gtest/gtest.h>

using sonaro::ConfigurationKey;

TEST(ConfigurationKey, ReadsTwelveBytesFromTwentyFourHexDigits)
{
    // Upper and lower case are mixed on purpose: "Ab" must read as 0xAB.
    const auto key = ConfigurationKey::fromHex("00ff10Ab7f80c3d2e1F00102");
    ASSERT_TRUE(key.has_value());
    const ConfigurationKey::Bytes expected{0x00, 0xFF, 0x10, 0xAB, 0x7F, 0x80,
                                           0xC3, 0xD2, 0xE1, 0xF0, 0x01, 0x02};
    EXPECT_EQ(*key, expected);
}

TEST(ConfigurationKey, RefusesOtherText)
{
    // In order: empty, 11 bytes, 13 bytes, a digit outside hexadecimal, and a leading space at the
    // right length.
    for (const char* bad : {"", "00ff10ab7f80c3d2e1f001", "00ff10ab7f80c3d2e1f0010203",
                            "00ff10ab7f80c3d2e1f0010g", " 0ff10ab7f80c3d2e1f00102"})
        EXPECT_FALSE(ConfigurationKey::fromHex(bad).has_value()) << bad;
}

TEST(ConfigurationKey, BuildKeyIsTheConfiguredOne)
{
    EXPECT_EQ(ConfigurationKey::build(), ConfigurationKey::fromHex(SONARO_TEST_CONFIG_KEY));
}
