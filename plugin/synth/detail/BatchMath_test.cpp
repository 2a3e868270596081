/*
 * Holds two batch functions, each turning an array of floats into doubles, to the standard
 * library's results, to their own results for single values, and to leaving the output alone when
 * the count is zero. The warps go to tangents and the exponents to powersOfTwo in all three tests.
 * Each table has 11 values, so a batch working in pairs has index 10 left over.
 */
#include "synth/detail/BatchMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tessera::detail
{
namespace
{

/** Warps across the filters' whole range (up to 2 pi * 0.2475, where tan is about 64) and
    exponents across the cutoff's eight octaves either way, in odd-length batches so that
    the last value takes the single-value path. */
const std::vector<float> warps = {0.0f, 1e-6f, 0.0031f,    0.1f, 0.5f,      0.7853982f,
                                  1.0f, 1.2f,  1.4137167f, 1.5f, 1.5550883f};
const std::vector<float> exponents = {-8.0f, -7.25f, -1.0f, -0.001f, 0.0f, 0.3f,
                                      1.0f,  2.5f,   5.75f, 8.0f,    15.9f};

using BatchFunction = void (*)(const float*, double*, int);

void expectWithinTwoUlp(BatchFunction batch, double (*reference)(double),
                        const std::vector<float>& x)
{
    std::vector<double> y(x.size());
    batch(x.data(), y.data(), int(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double expected = reference(double(x[i]));
        // The tolerance scales with the expected value: for 2^8 = 256 it is about 1.1e-13, and for
        // tan(0) it is zero, so that result must be exact.
        EXPECT_NEAR(y[i], expected, 2.0 * std::abs(expected) * 2.220446049250313e-16)
            << "at " << x[i];
    }
}

} // namespace

TEST(BatchMath, TangentsAndPowersOfTwoAreWithinTwoUlpOfTheStandardLibrary)
{
    expectWithinTwoUlp(
        tangents, [](double v) { return std::tan(v); }, warps);
    expectWithinTwoUlp(
        powersOfTwo, [](double v) { return std::exp2(v); }, exponents);
}

TEST(BatchMath, AValueGetsTheSameResultWhereverItFallsInTheBatch)
{
    for (BatchFunction batch : {tangents, powersOfTwo})
    {
        const std::vector<float>& x = batch == tangents ? warps : exponents;
        std::vector<double> together(x.size());
        batch(x.data(), together.data(), int(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            double alone = 0.0;
            batch(&x[i], &alone, 1);
            // Compared without tolerance, since a separate path for single values could differ in
            // the last bit and still pass the accuracy test.
            EXPECT_EQ(together[i], alone) << "value " << x[i] << " at " << i;
        }
    }
}

TEST(BatchMath, AnEmptyBatchWritesNothing)
{
    double untouched = -1.0;
    // A stray write would show: the first inputs give 0 and 2^-8, neither equal to -1.
    tangents(warps.data(), &untouched, 0);
    powersOfTwo(exponents.data(), &untouched, 0);
    EXPECT_EQ(untouched, -1.0);
}

} // namespace Tessera::detail
