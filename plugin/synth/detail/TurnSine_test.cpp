#include "synth/detail/TurnSine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Tessera::detail
{
namespace
{

float librarySine(float phase)
{
    return float(std::sin(2.0 * std::numbers::pi * double(phase)));
}

/** Float ulps between two results of the same sign (zero for equal bit patterns). */
std::uint32_t ulpsApart(float a, float b)
{
    const std::uint32_t x = std::bit_cast<std::uint32_t>(a), y = std::bit_cast<std::uint32_t>(b);
    return x > y ? x - y : y - x;
}

// glibc's double sine is correctly rounded in practice, and so are the polynomials: the
// floats agree exactly. Other C libraries (the Windows builds') may round a last double bit
// the other way, which can move a float result by one ulp; and msvcrt's sine reduces its
// argument with a short pi, so at the half and whole turns it answers about 1e-16 with only
// its first digits right, hundreds of float ulps from the true tiny value.
#if defined(__GLIBC__)
constexpr std::uint32_t allowedUlps = 0;
constexpr float allowedNearZero = 0.0f;
#else
constexpr std::uint32_t allowedUlps = 1;
constexpr float allowedNearZero = 1e-20f;
#endif

bool agrees(float phase)
{
    const float ours = sineOfTurns(phase), theirs = librarySine(phase);
    return ulpsApart(ours, theirs) <= allowedUlps || std::fabs(ours - theirs) <= allowedNearZero;
}

TEST(TurnSine, RoundsAsTheLibrarySineOverEveryStretchOfTheTurn)
{
    // Float bit patterns from 0 to 1.0 in steps of 61: every binade and every part of each
    // quarter turn, about 17 million phases.
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
    int differing = 0;
    for (std::uint32_t bits = 0; bits <= one; bits += 61)
    {
        const float phase = std::bit_cast<float>(bits);
        differing += !agrees(phase);
    }
    EXPECT_EQ(differing, 0);
}

TEST(TurnSine, QuarterTurnsAndPhasesOutsideTheTurn)
{
    const float phases[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 1.0f,
                            0.2499999f, 0.7500001f, -0.3f, 1.7f, 123.4f};
    for (float phase : phases)
        EXPECT_TRUE(agrees(phase)) << "phase " << phase << ": " << sineOfTurns(phase) << " against "
                                   << librarySine(phase);
}

} // namespace
} // namespace Tessera::detail
