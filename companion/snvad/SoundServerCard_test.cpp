#include "SoundServerCard.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    std::size_t length;
    std::size_t room;
    std::size_t written;
};

// pipewire-pulse grants a playback stream less room than asked for (19,456 of
// 30,720 bytes); a block bigger than that room must still play in part.
TEST(SoundServerCard, WritesTheWholeFramesThatFit)
{
    const Case cases[] = {
        {30720, 19456, 19456}, // less room than one block: what fits
        {30720, 19460, 19456}, // room not a whole number of 8-byte frames
        {15360, 30720, 15360}, // room enough: the whole block
        {30720, 30720, 30720},
        {30720, 7, 0},         // not one frame of room
        {0, 19456, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snvad::SoundServerCard::fitting(c.length, c.room), c.written)
            << c.length << " bytes into " << c.room;
}
} // namespace
