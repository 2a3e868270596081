#pragma once

#include <cstddef>
#include <cstdint>

namespace sonaro
{

/** The link's rate conversion between the card's side (always 96000 frames
    per second) and an engine at 48000. Blocks are interleaved stereo frames
    of two 32-bit signed samples (left, right), counted in bytes. */
namespace LinkBlocks
{
constexpr int driverRate = 96000;
constexpr std::size_t frameBytes = 8;

/** Halves a block in place by keeping frames 0, 2, 4, ...; answers the new
    byte count (whole frames only: a trailing partial frame is dropped). */
std::size_t halve(std::int32_t* frames, std::size_t bytes);

/** Doubles a block into out (which holds 2 × bytes): input frame j becomes
    output frames 2j, the mean of the frame before and frame j (summed in 64
    bits, truncated), and 2j + 1, frame j itself. previous holds the last
    frame of the block before (left, right) and takes this block's last frame.
    Answers the output byte count. */
std::size_t doubleInterpolated(const std::int32_t* frames, std::size_t bytes, std::int32_t* out,
                               std::int32_t previous[2]);

/** Exclusive or of every 32-bit word with mask. */
void mask(std::int32_t* words, std::size_t count, std::uint32_t mask);
} // namespace LinkBlocks

} // namespace sonaro
