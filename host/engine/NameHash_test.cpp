#include "engine/NameHash.h"

#include <gtest/gtest.h>

namespace
{
using namespace sonaro;

/** The hash written out afresh: the low byte as its own variable and the
    rotation through a 64-bit doubled word. */
std::uint32_t referenceHash(const std::string& text)
{
    std::uint64_t h = 0;
    for (const unsigned char c : text)
    {
        const unsigned low = unsigned(h & 0xFF);
        const unsigned s = ((low + 256u - c) % 256u) % 32u;
        h = (h & 0xFFFFFF00u) | (low ^ c);
        const std::uint64_t doubled = (h << 32) | h;
        h = (doubled >> s) & 0xFFFFFFFFu;
    }
    return std::uint32_t(h);
}

TEST(NameHash, EmptyTextIsAllZeros)
{
    EXPECT_EQ(NameHash::of(""), 0u);
    EXPECT_EQ(NameHash::keyName(NameHash::of("")), "00000000");
}

TEST(NameHash, OneByteWorkedByHand)
{
    // 'A' = 0x41: s = (0 − 0x41) mod 256 = 0xBF, 0xBF mod 32 = 31; the low
    // byte becomes 0x41; rotating right by 31 is rotating left by 1: 0x82.
    EXPECT_EQ(NameHash::keyName(NameHash::of("A")), "00000082");
}

TEST(NameHash, MatchesAnIndependentEvaluation)
{
    for (const std::string& text : std::vector<std::string> {"/opt/sonaro/sonaro", "USB\\VID_046D&PID_0825", "pulse:alsa_output.pci-0000_00_1f.3",
                                   "hw:0,0", "ALSA\\snd_hda_intel\\PCH", "Sonaro虚拟设备", std::string(300, 'z')})
        EXPECT_EQ(NameHash::of(text), referenceHash(text)) << text;
}

TEST(NameHash, KeyNameIsEightUpperCaseHexDigits)
{
    EXPECT_EQ(NameHash::keyName(0xABCDEF), "00ABCDEF");
    EXPECT_EQ(NameHash::keyName(0xFFFFFFFFu), "FFFFFFFF");
}

TEST(NameHash, StopsAtTheTerminatingZero)
{
    EXPECT_EQ(NameHash::of(std::string_view("ab\0cd", 5)), NameHash::of("ab"));
}

} // namespace
