/*
 * Checks the preset and rate mappings for stored values inside and outside the accepted ones.
 */
#include "engine/BufferPresets.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace sonaro;

TEST(BufferPresets, PresetsGiveTheDriverBufferSizesAndLabels)
{
    struct Case
    {
        int preset;
        int size;
        const char* label;
    };
    // The last three rows lie outside 1..4 and must match preset 3; unsanitised, they would spoil
    // the shift and the array index.
    for (const Case c : {Case {1, 240, "吉娃娃"}, Case {2, 480, "柯基"}, Case {3, 960, "金毛"},
                         Case {4, 1920, "阿拉斯加"}, Case {0, 960, "金毛"}, Case {5, 960, "金毛"},
                         Case {-1, 960, "金毛"}})
    {
        EXPECT_EQ(BufferPresets::driverBufferSize(c.preset), c.size) << c.preset;
        // Compared as a string, since two char pointers would compare by address.
        EXPECT_EQ(std::string(BufferPresets::label(c.preset)), c.label) << c.preset;
    }
    EXPECT_EQ(BufferPresets::sanitise(9), 3);
    EXPECT_EQ(BufferPresets::sanitise(1), 1);
}

TEST(BufferPresets, OnlyNinetySixThousandIsNotFortyEight)
{
    EXPECT_EQ(BufferPresets::sampleRate(96000), 96000);
    for (const int stored : {48000, 44100, 0, 192000, -96000})
        EXPECT_EQ(BufferPresets::sampleRate(stored), 48000) << stored;
}

} // namespace
