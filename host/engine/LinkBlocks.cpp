/*
 * Converts stereo blocks between the two rates by dropping or inserting frames, and masks words.
 * The only state kept from block to block is the caller's previous frame, which joins doubled
 * blocks without a gap.
 */
#include "engine/LinkBlocks.h"

namespace sonaro::LinkBlocks
{

std::size_t halve(std::int32_t* frames, std::size_t bytes)
{
    const std::size_t count = bytes / frameBytes;
    // Rounded up because frame 0 stays: of 5 frames 0, 2 and 4 are kept, so 3.
    const std::size_t kept = (count + 1) / 2;
    // Reading at 4j stays ahead of writing at 2j, so no frame is overwritten before it is moved.
    for (std::size_t j = 1; j < kept; ++j)
    {
        frames[2 * j] = frames[4 * j];
        frames[2 * j + 1] = frames[4 * j + 1];
    }
    return kept * frameBytes;
}

std::size_t doubleInterpolated(const std::int32_t* frames, std::size_t bytes, std::int32_t* out,
                               std::int32_t previous[2])
{
    const std::size_t count = bytes / frameBytes;
    for (std::size_t j = 0; j < count; ++j)
    {
        for (int c = 0; c < 2; ++c)
        {
            const std::int32_t sample = frames[2 * j + c];
            const std::int64_t sum = std::int64_t(previous[c]) + std::int64_t(sample);
            // After a previous 0, a sample of 5 gives 2 and then 5.
            out[4 * j + c] = std::int32_t(sum / 2);
            out[4 * j + 2 + c] = sample;
            previous[c] = sample;
        }
    }
    return 2 * count * frameBytes;
}

void mask(std::int32_t* words, std::size_t count, std::uint32_t value)
{
    // The same value applied twice gives the words back.
    for (std::size_t i = 0; i < count; ++i)
        words[i] = std::int32_t(std::uint32_t(words[i]) ^ value);
}

} // namespace sonaro::LinkBlocks
