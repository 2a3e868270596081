/*
 * Checks how a category and a name are joined into a sound path, split again, and judged fit to
 * become a file. Splitting is lenient and the safety check strict: a path with two backslashes
 * still splits, yet it counts as unsafe.
 */
#include "soundpad/SoundPath.h"

#include <gtest/gtest.h>

namespace sonaro
{
namespace
{

TEST(SoundPath, MakeJoinsCategoryAndNameWithOneBackslash)
{
    EXPECT_EQ(makeSoundPath(juce::String::fromUTF8("掌声"), juce::String::fromUTF8("鼓掌")),
              juce::String::fromUTF8("掌声\\鼓掌"));
}

TEST(SoundPath, SplitCutsAtTheFirstBackslash)
{
    juce::String category, name;
    ASSERT_TRUE(splitSoundPath("a\\b\\c", category, name));
    EXPECT_EQ(category, "a");
    EXPECT_EQ(name, "b\\c");

    // The outputs still hold "a" and "b\c" from the split above, so the two empty checks prove
    // that a failed split clears them.
    EXPECT_FALSE(splitSoundPath("no-backslash", category, name));
    EXPECT_TRUE(category.isEmpty());
    EXPECT_TRUE(name.isEmpty());
}

TEST(SoundPath, OnlyOneSafeCategoryAndOneSafeNameAreSafe)
{
    struct Case
    {
        const char* path;
        bool safe;
    };
    // "..." and "..a" pass because dots are refused only when the whole name is "." or "..".
    const Case cases[] = {
        {"cat\\name", true},
        {"\xe6\x8e\x8c\xe5\xa3\xb0\\\xe9\xbc\x93\xe6\x8e\x8c", true}, // 掌声\鼓掌
        {"...\\..a", true},
        {"a b\\c.d", true},
        {"name", false},
        {"\\name", false},
        {"cat\\", false},
        {"..\\name", false},
        {".\\name", false},
        {"cat\\..", false},
        {"cat\\.", false},
        {"cat\\a\\b", false},
        {"/etc\\passwd", false},
        {"cat\\../../x", false},
        {"cat\\a/b", false},
        {"~\\name", false},
        {"~root\\name", false},
        {"cat\\~", false},
        {"cat\\a\tb", false},
        {"cat\\a\x7f", false},
        {"ca\nt\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeSoundPath(juce::String::fromUTF8(c.path)), c.safe) << c.path;
}

} // namespace
} // namespace sonaro
