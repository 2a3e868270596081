/*
 * Runs the whole effect algorithm on generated signals and compares what it sends, stores and puts
 * out with values computed here by hand. The fixture holds a bank of factory programs, a tempo
 * source with a preset answer and a ready two-channel algorithm, which a test then sets running
 * with a chosen program. A parameter change goes first into the program and then to the algorithm.
 * The value sent to a module can be read back at once, but the modules themselves follow only when
 * the next block is processed. Where two ways of processing have to agree, results are compared
 * exactly; elsewhere a tolerance or a bound is used.
 */
#include "resonaut/ResonautAlgorithm.h"

#include "params/TSFParameterBase.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautParameterIndex.h"
#include "resonaut/ResonautTempoSource.h"
#include "resonaut/testing/ProgramBankFake.h"
#include "synth/SynthLFO2.h"
#include "synth/SynthModDisplay.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;

/** What the chain can give at most: the overdrive clips at 1.2; the damping filter's two
    stages (a 20 Hz high-pass and a low-pass that may sit close to the Nyquist frequency) each
    have an impulse response whose absolute sum is about 2; the output stage adds at most 6 dB
    (a factor 2). */
constexpr float outputBound = 1.2f * 2.0f * 2.0f * 2.0f;

// Equal to the 512 frames that init prepares, so the tests that skip setBlockSize and go straight
// to resume can still pass blocks of this size.
constexpr int blockSize = 512;

// Counts its calls, so that a test can tell a tempo that was asked for from one that was merely
// left unchanged.
struct FixedTempo : ResonautTempoSource
{
    // In the order the tests fill it: whether the host has time information, whether that includes
    // a tempo, and the tempo in beats per minute. Left empty, it stands for a host without time
    // information.
    HostTempo answer;
    int asked = 0;
    HostTempo hostTempo() override
    {
        ++asked;
        return answer;
    }
};

/** Stereo blocks with a deterministic test signal. */
struct StereoBuffers
{
    // The vectors start out as zeros, which the silence and history tests use as their input.
    explicit StereoBuffers(int frames) : left(std::size_t(frames)), right(std::size_t(frames)) {}
    float* in[2];
    float* out[2];
    std::vector<float> left, right;
    // Takes its size from `left`, so `left` has to stay declared above the output vectors: members
    // are initialised in order of declaration.
    std::vector<float> outLeft = std::vector<float>(left.size());
    std::vector<float> outRight = std::vector<float>(left.size());
    // Sets the pointers anew at each call; before the first call they hold nothing usable. The
    // result points into this object and lasts only as long as it does.
    float** inputs()
    {
        in[0] = left.data();
        in[1] = right.data();
        return in;
    }
    float** outputs()
    {
        out[0] = outLeft.data();
        out[1] = outRight.data();
        return out;
    }
};

/** A white noise of its own (not the algorithm's generator), uniform in [-a, a]. */
struct TestNoise
{
    // Must not be zero, because shifts and exclusive-ors would then give zero for ever. The fixed
    // start makes a fresh TestNoise repeat the same sequence in each run.
    std::uint64_t state = 88172645463325252ull;
    float next(float amplitude)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits divided by 2^53 give a value from 0 to just under 1, stretched to -1..1:
        // 2^52 gives 0.5 and so 0. Rounding to float can reach exactly 1, which is why the range
        // includes +a.
        return amplitude * (float(double(state >> 11) / double(1ull << 53)) * 2.0f - 1.0f);
    }
};

class ResonautAlgorithmTest : public ::testing::Test
{
protected:
    // The bank is built first because the tests read their programs from it. A failed ASSERT here
    // keeps the test body from running, so no test works on a network that could not be built.
    void SetUp() override
    {
        ResonautFactoryPrograms::build(bank);
        ASSERT_EQ(algorithm.init(), Result::ok);
        algorithm.setTempoSource(&tempo);
    }

    testing::ProgramBankFake::Program& program(int number)
    {
        return bank.bank[std::size_t(number)];
    }
    TSFParameterBase& parameter(int number, int index) { return *program(number).byIndex(index); }

    /** As the effect's resume does: rate, all parameters, block size, running. */
    void start(int number, float rate = 44100.0f)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to stay
        // void. The parameters follow the sample rate, and resume comes last, when everything is
        // set.
        ASSERT_TRUE(algorithm.setSampleRate(rate));
        algorithm.parameterChanged(-1, program(number));
        ASSERT_TRUE(algorithm.setBlockSize(blockSize));
        algorithm.resume();
    }

    // Stores the value in the program before reporting the change, since the algorithm is given
    // only the index and the program and reads the value from there.
    void set(int number, int index, double plain)
    {
        parameter(number, index).setPlainAndGet(plain);
        algorithm.parameterChanged(index, program(number));
    }

    testing::ProgramBankFake bank;
    FixedTempo tempo;
    // Declared after `tempo` and therefore destroyed before it, so the tempo source outlives the
    // algorithm that points to it. There is no effect object behind it: the first argument is
    // null.
    ResonautAlgorithm algorithm{nullptr, 44100.0f, 2, 2};
};

// The 16 modules are the LFO, the envelope follower, three overdrives, two main filters, three
// damping filters, the history display, three multipliers, the adder and the splitter. A module or
// source added to the network changes the total of 38.
TEST_F(ResonautAlgorithmTest, InitLeavesAPreparedSuspendedNetworkWithMetering)
{
    EXPECT_TRUE(algorithm.isPrepared());
    EXPECT_FALSE(algorithm.isRunning());
    EXPECT_TRUE(algorithm.isMetering());
    EXPECT_EQ(algorithm.getBlockSize(), 512);
    EXPECT_EQ(algorithm.getSampleRate(), 44100.0f);
    // 16 modules and 22 fixed-value sources.
    EXPECT_EQ(algorithm.modules().size(), 38u);
}

TEST_F(ResonautAlgorithmTest, DefaultProgramSendsTheDesignValues)
{
    start(0);
    // The LFO input maps 0.05 to 100 Hz linearly onto 0 to 1, so 2 Hz becomes 1.95 / 99.95, about
    // 0.0195.
    EXPECT_NEAR(algorithm.getSentValue(P::lfoSpeed), (2.0 - 0.05) / 99.95, 1e-7);
    // Filter frequencies are sent on a logarithmic scale: 0 stands for 22.05 Hz and 1 for 990
    // times that, 21829.5 Hz. Thus 20 kHz gives about 0.987, and the 1 kHz cutoff below about
    // 0.553.
    EXPECT_NEAR(algorithm.getSentValue(P::damp), std::log(20000.0 / 22.05) / std::log(990.0), 1e-6);
    EXPECT_NEAR(algorithm.getSentValue(P::cutOff), std::log(1000.0 / 22.05) / std::log(990.0),
                1e-5);
    EXPECT_EQ(algorithm.getSentValue(P::lfoAmount), 0.0f);
    EXPECT_EQ(algorithm.getSentValue(P::envAmount), 0.0f);
    EXPECT_EQ(algorithm.getSentValue(P::drive), 0.01f);
    EXPECT_EQ(algorithm.getSentValue(P::softSat), 1.0f);
    EXPECT_EQ(algorithm.getSentValue(P::phase), 1.0f);
    EXPECT_FALSE(algorithm.isInputGainOn());
    EXPECT_FALSE(algorithm.isOutputGainOn());

    // After a block the LFO runs at 2 Hz.
    StereoBuffers b(blockSize);
    // One block has to run first: the LFO takes up the new rate only when processing pulls it from
    // its source.
    algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
    EXPECT_NEAR(algorithm.getLfo()->getFrequency(), 2.0f, 1e-4f);
}

struct MappingCase
{
    int index;
    double plain;
    double expected;
};

TEST_F(ResonautAlgorithmTest, EachParameterMapsOntoItsModuleInput)
{
    start(0);
    const double ln990 = std::log(990.0);
    // Rules the rows follow: drive is a hundredth of its value but 0.01 at zero; damping falls
    // from 20000 Hz by 190 Hz per unit, so 50 gives 10500 Hz; shape is divided by 3 and slope by
    // 2; phase 0 or 1 becomes -1 or 1, a factor that flips a sign.
    const MappingCase cases[] = {
        {P::softSat, 0, 0.0},
        {P::softSat, 1, 1.0},
        {P::drive, 0, 0.01},
        {P::drive, 40, 0.4},
        {P::damp, 100, std::log(1000.0 / 22.05) / ln990},
        {P::damp, 50, std::log(10500.0 / 22.05) / ln990},
        {P::lfoShape, 2, 2.0 / 3.0},
        {P::lfoShape, 3, 1.0},
        {P::lfoAmount, -50, -0.5},
        {P::resonance, 70, 0.7},
        {P::cutOff, 5000, std::log(5000.0 / 22.05) / ln990},
        {P::slope, 1, 0.5},
        {P::slope, 2, 1.0},
        {P::phase, 0, -1.0},
        {P::phase, 1, 1.0},
        {P::lpHp, 1, 1.0},
        {P::envAttack, 1, 0.0},
        {P::envAttack, 100, 1.0},
        {P::envHold, 255, 0.5},
        {P::envDecay, 500, 1.0},
        {P::envAverage, 5050, 0.5},
        {P::envAmount, 100, 1.0},
    };
    for (const MappingCase& c : cases)
    {
        set(0, c.index, c.plain);
        EXPECT_NEAR(algorithm.getSentValue(c.index), c.expected, 1e-5)
            << "parameter " << c.index << " at " << c.plain;
    }
}

// The rate in hertz is speed / 60 / divisor: 30 / 60 / 16 = 0.03125. Speed and divisor drive the
// same source, so either index reads back the combined rate.
TEST_F(ResonautAlgorithmTest, LfoRateIsSpeedOverDivisorHeldBetweenTwentiethAndHundredHertz)
{
    start(0);
    set(0, P::lfoSpeed, 30.0);
    set(0, P::lfoDivisor, 16.0); // 0.03125 Hz: held at 0.05
    // Exactly 0, because the rate held at 0.05 Hz is the lower end of the sent range.
    EXPECT_EQ(algorithm.getSentValue(P::lfoSpeed), 0.0f);
    set(0, P::lfoSpeed, 98.0);
    set(0, P::lfoDivisor, 0.0625); // 26.13 Hz
    // Dividing by 0.0625 is multiplying by 16: 98 x 16 / 60 = 26.133 Hz, which is sent as about
    // 0.261.
    EXPECT_NEAR(algorithm.getSentValue(P::lfoDivisor), (98.0 * 16.0 / 60.0 - 0.05) / 99.95, 1e-6);
    set(0, P::lfoSpeed, 300.0); // 80 Hz
    EXPECT_NEAR(algorithm.getSentValue(P::lfoSpeed), (80.0 - 0.05) / 99.95, 1e-6);
}

TEST_F(ResonautAlgorithmTest, LevelsSetBothChannelsGainsInDecibels)
{
    start(0);
    set(0, P::inLevel, -6.0);
    set(0, P::outLevel, 6.0);
    EXPECT_EQ(algorithm.getInputLevel(), -6.0f);
    EXPECT_EQ(algorithm.getOutputLevel(), 6.0f);
    EXPECT_TRUE(algorithm.isInputGainOn());
    EXPECT_TRUE(algorithm.isOutputGainOn());
    set(0, P::inLevel, -0.0);
    // Zero decibels is a factor of 1, so the gain stage is switched off, and a negative zero has
    // to count as zero too.
    EXPECT_FALSE(algorithm.isInputGainOn());
}

TEST_F(ResonautAlgorithmTest, SyncWithoutTimeInformationStaysAtOne)
{
    start(0);
    tempo.answer = {};
    set(0, P::lfoSync, 1);
    EXPECT_EQ(tempo.asked, 1);
    EXPECT_EQ(parameter(0, P::lfoSync).getPlainRounded(), 1);
    // The default speed is untouched: 120 beats per minute are the 2 Hz of the default program.
    EXPECT_EQ(parameter(0, P::lfoSpeed).getPlain(), 120.0);
    // State 1 means that sync is wanted but no host time was found; state 2, in the next test,
    // means synced.
    EXPECT_EQ(algorithm.getSyncState(), 1);
}

TEST_F(ResonautAlgorithmTest, SyncTakesTheHostTempoAndMarksTheProgramSynced)
{
    start(0);
    tempo.answer = {true, true, 128.0};
    set(0, P::lfoSync, 1);
    EXPECT_EQ(parameter(0, P::lfoSpeed).getPlain(), 128.0);
    // The algorithm writes back into the program it was given: the test stored 1 and finds 2, and
    // the speed above was replaced by the host's 128.
    EXPECT_EQ(parameter(0, P::lfoSync).getPlainRounded(), 2);
    EXPECT_NEAR(algorithm.getSentValue(P::lfoSpeed), (128.0 / 60.0 - 0.05) / 99.95, 1e-6);

    // Time information without a tempo: synced, speed as it was.
    tempo.answer = {true, false, 90.0};
    set(0, P::lfoSync, 1);
    // The 90 in the answer must be ignored, because the second flag says that no tempo came with
    // it.
    EXPECT_EQ(parameter(0, P::lfoSpeed).getPlain(), 128.0);
    EXPECT_EQ(parameter(0, P::lfoSync).getPlainRounded(), 2);

    // Off: the host is not asked.
    const int asked = tempo.asked;
    set(0, P::lfoSync, 0);
    EXPECT_EQ(tempo.asked, asked);
    EXPECT_EQ(algorithm.getSyncState(), 0);
}

TEST_F(ResonautAlgorithmTest, SyncedFactoryProgramAsksForTheTempoWhenSelected)
{
    tempo.answer = {true, true, 140.0};
    start(4); // "Fall Out" stores LFOSync 2
    // Sending all parameters at once still asks the host a single time. The answer is set before
    // `start`, as the question comes while the program is being sent.
    EXPECT_EQ(tempo.asked, 1);
    EXPECT_EQ(parameter(4, P::lfoSpeed).getPlain(), 140.0);
    EXPECT_NEAR(algorithm.getSentValue(P::lfoSpeed), (140.0 / 60.0 - 0.05) / 99.95, 1e-6);
}

TEST_F(ResonautAlgorithmTest, PhaseZeroMovesTheLeftCutoffOppositeToTheRight)
{
    start(0);
    StereoBuffers b(blockSize);
    auto run = [&](int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
    };
    run(2);
    // Reference for the ratios below, read while the LFO amount is still 0 and both cutoffs stand
    // still.
    const double unmodulated = algorithm.getMainFilter(0)->glideWarp();
    EXPECT_EQ(algorithm.getMainFilter(1)->glideWarp(), unmodulated);

    set(0, P::lfoShape, 2); // square: +-1
    set(0, P::lfoAmount, 25);
    // The cutoff moves by 2^(8 x 0.25): two octaves up or down.
    run(10);
    const double left = algorithm.getMainFilter(0)->glideWarp();
    const double right = algorithm.getMainFilter(1)->glideWarp();
    EXPECT_NEAR(left, right, 1e-6);
    // 2^(8 x 0.25) = 4, so the ratio is 4 or 1/4 and its base-2 logarithm 2 or -2. The absolute
    // value is taken because the sign depends on which half of the square the LFO is in.
    EXPECT_NEAR(std::fabs(std::log2(left / unmodulated)), 2.0, 0.01);

    set(0, P::phase, 0);
    run(2);
    const double leftInverted = algorithm.getMainFilter(0)->glideWarp();
    const double rightNow = algorithm.getMainFilter(1)->glideWarp();
    // Both filters are read after the same block, so one LFO value lies behind them and the two
    // logarithms must cancel out: one channel two octaves up, the other two down.
    EXPECT_NEAR(std::log2(leftInverted / unmodulated), -std::log2(rightNow / unmodulated), 0.01);
    EXPECT_NEAR(std::fabs(std::log2(rightNow / unmodulated)), 2.0, 0.01);
}

/** Each factory program turns noise and then a sawtooth into finite, bounded, audible
    output. */
TEST_F(ResonautAlgorithmTest, EveryFactoryProgramGivesFiniteBoundedOutput)
{
    for (int number = 0; number < ResonautFactoryPrograms::programCount; ++number)
    {
        SCOPED_TRACE(program(number).name);
        // A new algorithm for each program keeps filter tails and LFO position from carrying over.
        // It has no tempo source, so a program with sync stored is treated as on a host without
        // time information.
        ResonautAlgorithm a{nullptr, 44100.0f, 2, 2};
        ASSERT_EQ(a.init(), Result::ok);
        ASSERT_TRUE(a.setSampleRate(48000.0f));
        a.parameterChanged(-1, program(number));
        ASSERT_TRUE(a.setBlockSize(blockSize));
        a.resume();

        StereoBuffers b(blockSize);
        TestNoise noise;
        float peak = 0.0f;
        double energy = 0.0;
        bool finite = true;
        // Counts on across blocks so that the sawtooth has no jump at block edges. At most 102399
        // x 110 is below 2^24, so the product is still exact as a float.
        int sample = 0;
        for (int block = 0; block < 200; ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                // 100 blocks of noise at full scale, then a 110 Hz sawtooth at full scale.
                const float saw = 2.0f * std::fmod(float(sample) * 110.0f / 48000.0f, 1.0f) - 1.0f;
                b.left[std::size_t(i)] = block < 100 ? noise.next(1.0f) : saw;
                b.right[std::size_t(i)] = block < 100 ? noise.next(1.0f) : saw;
            }
            a.processReplacing(b.inputs(), b.outputs(), blockSize);
            for (const auto* channel : {&b.outLeft, &b.outRight})
                for (float x : *channel)
                {
                    // Tracked apart from the peak because std::max(peak, NaN) returns the peak, so
                    // a NaN would pass the bound unnoticed.
                    finite = finite && std::isfinite(x);
                    peak = std::max(peak, std::fabs(x));
                    energy += double(x) * x;
                }
        }
        EXPECT_TRUE(finite);
        EXPECT_LT(peak, outputBound);
        // A mean square of 1e-6 is a level of 0.001, far above what the algorithm's own tiny noise
        // can give, so a chain that lost its input fails here.
        EXPECT_GT(energy / (200.0 * blockSize * 2), 1e-6);
    }
}

TEST_F(ResonautAlgorithmTest, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    start(12); // "Singing Guitar": envelope, resonance, 24 dB per octave
    StereoBuffers b(blockSize);
    TestNoise noise;
    for (int block = 0; block < 40; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            b.left[std::size_t(i)] = noise.next(0.5f);
            b.right[std::size_t(i)] = noise.next(0.5f);
        }
        if (block == 5)
        {
            b.left[3] = std::numeric_limits<float>::quiet_NaN();
            b.right[7] = std::numeric_limits<float>::infinity();
            b.left[100] = -std::numeric_limits<float>::infinity();
            // Finite but close to the largest float, about 3.4e38: squaring it or multiplying it
            // by 2 overflows to infinity inside the chain.
            b.right[200] = 3e38f;
        }
        algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            // Checked in each block, so the output has to be finite even in block 5, which holds
            // the bad input, and not only after it.
            ASSERT_TRUE(std::isfinite(b.outLeft[std::size_t(i)])) << block << ":" << i;
            ASSERT_TRUE(std::isfinite(b.outRight[std::size_t(i)])) << block << ":" << i;
        }
    }
    // Giving nothing but zeros after the bad block would also be finite; the last block must still
    // carry a signal.
    EXPECT_GT(std::fabs(b.outLeft[300]) + std::fabs(b.outRight[300]), 0.0f);
}

TEST_F(ResonautAlgorithmTest, NoiseFollowsTheMultiplicativeGenerator)
{
    // Independent computation: u1 = s a, u2 = s a^2 (mod 2^32), noise = ((u1 + u2) 2^-31 - 2)
    // millionths.
    std::uint64_t s = 0x7FFFF;
    const std::uint64_t a = 0x278DDE6D;
    std::uint32_t state = ResonautAlgorithm::noiseSeed;
    for (int i = 0; i < 1000; ++i)
    {
        // Masking the 64-bit product gives the remainder modulo 2^32, which the generator gets
        // from 32-bit overflow. Each sample takes two steps, and the second value becomes the new
        // state. Seed and multiplier are odd, so the state stays odd and never reaches zero.
        const std::uint64_t u1 = (s * a) & 0xFFFFFFFFu;
        const std::uint64_t u2 = (u1 * a) & 0xFFFFFFFFu;
        s = u2;
        const double expected = ((double(u1) + double(u2)) / 2147483648.0 - 2.0) * 1e-6;
        const float noise = ResonautAlgorithm::nextNoise(state);
        ASSERT_NEAR(noise, expected, 1e-12) << i;
        ASSERT_LE(std::fabs(noise), 2e-6f);
    }
}

TEST_F(ResonautAlgorithmTest, NoiseStretchesContinueTheGeneratorValueForValue)
{
    // Stretches of every length around the four lanes, one after another.
    std::uint32_t single = ResonautAlgorithm::noiseSeed;
    std::uint32_t stretched = ResonautAlgorithm::noiseSeed;
    for (int length : {1, 3, 4, 5, 7, 8, 13, 256, 2})
    {
        // One element more than asked for, set to 9, which the noise can never give: a write past
        // the end shows up there.
        std::vector<float> noise(std::size_t(length) + 1, 9.0f);
        ResonautAlgorithm::fillNoise(stretched, noise.data(), length);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(noise[std::size_t(i)], ResonautAlgorithm::nextNoise(single))
                << "length " << length << " value " << i;
        EXPECT_EQ(noise[std::size_t(length)], 9.0f);
        // Equal values are not enough: a stretch of 5 worked off as two groups of four would give
        // the right noise but leave the state three samples too far.
        ASSERT_EQ(stretched, single) << "after length " << length;
    }
}

TEST_F(ResonautAlgorithmTest, SilenceComesOutAsTheTinyNoiseOnly)
{
    start(0);
    StereoBuffers b(blockSize);
    float peak = 0.0f;
    for (int block = 0; block < 20; ++block)
    {
        algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
        for (int i = 0; i < blockSize; ++i)
            peak = std::max({peak, std::fabs(b.outLeft[std::size_t(i)]),
                             std::fabs(b.outRight[std::size_t(i)])});
    }
    EXPECT_GT(peak, 0.0f);
    // The generator gives at most 2e-6, so this leaves the chain room to raise it five times.
    EXPECT_LT(peak, 1e-5f);
}

TEST_F(ResonautAlgorithmTest, OneInputFeedsBothChainsInSeriesAndBothOutputs)
{
    ResonautAlgorithm mono{nullptr, 44100.0f, 1, 2};
    ASSERT_EQ(mono.init(), Result::ok);
    mono.parameterChanged(-1, program(2));
    mono.resume();
    StereoBuffers b(blockSize);
    TestNoise noise;
    for (int block = 0; block < 4; ++block)
    {
        for (float& x : b.left)
            x = noise.next(0.5f);
        // Filled with a value the output will not have, so that a right channel that is not
        // written in this block cannot match the left by chance.
        std::fill(b.outRight.begin(), b.outRight.end(), 123.0f);
        mono.processReplacing(b.inputs(), b.outputs(), blockSize);
        EXPECT_EQ(b.outLeft, b.outRight);
    }
}

TEST_F(ResonautAlgorithmTest, LongerBlocksAreProcessedInPiecesLikeShortOnes)
{
    ResonautAlgorithm other{nullptr, 44100.0f, 2, 2};
    ASSERT_EQ(other.init(), Result::ok);
    start(14);
    other.parameterChanged(-1, program(14));
    other.resume();

    // 1636 frames, which makes pieces of 512, 512, 512 and 100; the odd rest tests a last piece
    // shorter than the block size.
    const int frames = 3 * blockSize + 100;
    StereoBuffers whole(frames);
    StereoBuffers pieces(frames);
    TestNoise noise;
    for (int i = 0; i < frames; ++i)
    {
        whole.left[std::size_t(i)] = pieces.left[std::size_t(i)] = noise.next(0.5f);
        whole.right[std::size_t(i)] = pieces.right[std::size_t(i)] = noise.next(0.5f);
    }
    algorithm.processReplacing(whole.inputs(), whole.outputs(), frames);
    float* in[2];
    float* out[2];
    // The loop variable hides the fixture's `start` function inside this loop.
    for (int start = 0; start < frames; start += blockSize)
    {
        in[0] = pieces.left.data() + start;
        in[1] = pieces.right.data() + start;
        out[0] = pieces.outLeft.data() + start;
        out[1] = pieces.outRight.data() + start;
        other.processReplacing(in, out, std::min(blockSize, frames - start));
    }
    // Exact equality holds only if filters, LFO, envelope and noise generator carry on over the
    // piece borders just as between separate calls.
    EXPECT_EQ(whole.outLeft, pieces.outLeft);
    EXPECT_EQ(whole.outRight, pieces.outRight);
}

TEST_F(ResonautAlgorithmTest, ProcessingAllocatesNothingAfterPrepare)
{
    start(18);
    StereoBuffers b(blockSize);
    TestNoise noise;
    for (float& x : b.left)
        x = noise.next(1.0f);
    for (float& x : b.right)
        x = noise.next(1.0f);
    // Created after the buffers and `start`, whose allocations are permitted; only the processing
    // calls below are to be counted.
    testing::AllocationCounter counter;
    for (int block = 0; block < 200; ++block)
    {
        algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
        algorithm.process(b.inputs(), b.outputs(), blockSize);
        // 384 frames, so a block shorter than the prepared size must not allocate either.
        algorithm.processReplacing(b.inputs(), b.outputs(), 3 * blockSize / 4);
    }
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(ResonautAlgorithmTest, HistoryCommandAnswersTheReadoutOfTheModulation)
{
    start(0);
    set(0, P::lfoShape, 2);
    set(0, P::lfoAmount, 50);
    algorithm.setHistoryRecording(true);
    StereoBuffers b(blockSize);
    for (int block = 0; block < 4; ++block)
        algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
    // Receives an address inside the algorithm's own history: nothing is copied, and the caller
    // does not own the memory. The size passed is that of the pointer, not of the history.
    const float* oldest = nullptr;
    EXPECT_EQ(algorithm.command(ResonautAlgorithm::commandHistory, &oldest, sizeof oldest),
              SynthModDisplay::historyLength);
    ASSERT_NE(oldest, nullptr);
    // The newest value is the square LFO times 0.5.
    EXPECT_NEAR(std::fabs(oldest[SynthModDisplay::historyLength - 1]), 0.5f, 1e-6f);
}

TEST_F(ResonautAlgorithmTest, HistoryIsNotRecordedWhileNoEditorWantsIt)
{
    start(0);
    set(0, P::lfoShape, 2);
    set(0, P::lfoAmount, 50);
    StereoBuffers b(blockSize);
    for (int block = 0; block < 4; ++block)
        algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
    const float* oldest = nullptr;
    ASSERT_EQ(algorithm.command(ResonautAlgorithm::commandHistory, &oldest, sizeof oldest),
              SynthModDisplay::historyLength);
    // The LFO ran during these blocks, so a newest value of 0 shows that nothing was recorded, not
    // that there was no modulation.
    EXPECT_EQ(oldest[SynthModDisplay::historyLength - 1], 0.0f);

    // Switched on, the next block records the square LFO again.
    algorithm.setHistoryRecording(true);
    algorithm.processReplacing(b.inputs(), b.outputs(), blockSize);
    // Asks for the address again after the new block instead of reusing the earlier pointer, since
    // the oldest value may have moved.
    algorithm.command(ResonautAlgorithm::commandHistory, &oldest, sizeof oldest);
    EXPECT_NEAR(std::fabs(oldest[SynthModDisplay::historyLength - 1]), 0.5f, 1e-6f);
}

TEST_F(ResonautAlgorithmTest, PreviewRunsTheStoredLengthThroughOverdriveAndDamping)
{
    start(0);
    set(0, P::drive, 100);
    set(0, P::softSat, 0);
    std::int32_t length = 256;
    // Has to come before the preview command, which takes its number of floats from here; until it
    // is set the length is 0.
    EXPECT_EQ(algorithm.command(ResonautAlgorithm::commandPreviewLength, &length, 4), 0);
    EXPECT_EQ(algorithm.getPreviewLength(), 256);
    std::vector<float> buffer(300, 0.0f);
    // A 1 kHz sine at twice full scale: hard clipped at 1.2 by the overdrive.
    for (int i = 0; i < 256; ++i)
        buffer[std::size_t(i)] =
            2.0f * float(std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0));
    // The size is the fixed 4 the command expects and says nothing about the buffer, which must
    // hold at least the stored 256 floats.
    algorithm.command(ResonautAlgorithm::commandPreview, buffer.data(), 4);
    float peak = 0.0f;
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_TRUE(std::isfinite(buffer[std::size_t(i)]));
        peak = std::max(peak, std::fabs(buffer[std::size_t(i)]));
    }
    // Clipped at 1.2; the damping filter's edge ringing stays well below the input's 2.0.
    EXPECT_GT(peak, 1.1f);
    // Stays below the input's peak of 2, so a preview that left the samples unprocessed would fail
    // here.
    EXPECT_LT(peak, 1.8f);
    // Only the stored length is touched.
    for (int i = 256; i < 300; ++i)
        EXPECT_EQ(buffer[std::size_t(i)], 0.0f);
}

TEST_F(ResonautAlgorithmTest, UnknownCommandsAndSizesWriteZeroAndAnswerZero)
{
    std::int32_t word = 77;
    EXPECT_EQ(algorithm.command(9, &word, 4), 0);
    EXPECT_EQ(word, 0);
    word = 77;
    // A known code with a wrong size is treated like an unknown one, and the preview length keeps
    // its initial 0.
    EXPECT_EQ(algorithm.command(ResonautAlgorithm::commandPreviewLength, &word, 2), 0);
    EXPECT_EQ(algorithm.getPreviewLength(), 0);
    // With no address to write to, the command must still answer 0 and leave the null pointer
    // alone.
    EXPECT_EQ(algorithm.command(ResonautAlgorithm::commandHistory, nullptr, 8), 0);
}

} // namespace
} // namespace Tessera
