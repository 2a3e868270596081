/*
 * Drives the envelope follower one block at a time and checks its events and internal levels
 * against values worked out from the smoother formula. Six scripted controls feed the six inputs;
 * configure queues their settings for the next block, and run then starts the block, delivers the
 * audio and collects the events, in that order. State carries over between run calls within a
 * test, so later blocks build on the levels that earlier ones left.
 */
#include "synth/SynthEnvelopeFollower.h"

#include "synth/SynthModDisplay.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

constexpr float fs = 44100.0f;
constexpr int blockSize = 512;

class EnvelopeRig : public ::testing::Test
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests use the follower
    // without a null check.
    void SetUp() override
    {
        controls = rig.scripted(6);
        follower = rig.make<SynthEnvelopeFollower>();
        ASSERT_NE(follower, nullptr);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(controls->connect(i, follower, i), Result::ok);
        ASSERT_EQ(follower->connect(0, rig.make<SynthModDisplay>(), 0), Result::ok);
        ASSERT_TRUE(rig.start(fs, blockSize));
    }

    /** Sends every setting at offset 0 of the next block. */
    void configure(float averaging, float attack, float sustain, float release, float amount)
    {
        controls->send(SynthEnvelopeFollower::inputAveraging, 0, averaging);
        controls->send(SynthEnvelopeFollower::inputAttack, 0, attack);
        controls->send(SynthEnvelopeFollower::inputSustain, 0, sustain);
        controls->send(SynthEnvelopeFollower::inputRelease, 0, release);
        controls->send(SynthEnvelopeFollower::inputAmount, 0, amount);
        controls->send(SynthEnvelopeFollower::inputEnable, 0, 1.0f);
    }

    /** Runs one block and answers the follower's events (the audio is left unchanged). */
    std::vector<SynthEvent> run(std::vector<float>& block, int frames = blockSize)
    {
        const std::vector<float> before = block;
        rig.blockStart(frames);
        EXPECT_EQ(follower->deliverInput(0, block.data(), frames, fs), Result::ok);
        EXPECT_EQ(block, before);
        std::vector<SynthEvent> events;
        if (const SynthEventList* list = follower->getEvents(0))
            events.assign(list->begin(), list->end());
        return events;
    }

    SynthTestRig rig;
    ScriptedSource* controls = nullptr;
    SynthEnvelopeFollower* follower = nullptr;
};

// The phase is carried through the reference, so consecutive blocks join without a break. Only the
// sign alternates, 50 samples each way; the rectified level that the follower sees is constant.
std::vector<float> squareWave(float amplitude, int frames, int& phase)
{
    std::vector<float> block(static_cast<std::size_t>(frames));
    for (float& x : block)
        x = (phase++ / 50) % 2 == 0 ? amplitude : -amplitude; // 441 Hz
    return block;
}

} // namespace

TEST_F(EnvelopeRig, SteadyToneGivesNoOutputOnceTheAverageHasSettledAndAttacksGivePositive)
{
    configure(0.0f, 0.0f, 0.0f, 0.0f, 1.0f); // 100 ms average, 1 ms attack, 10 ms hold/release
    int phase = 0;
    std::vector<SynthEvent> events;
    // 430 blocks, about 5 s or fifty times the 100 ms average time, leave practically nothing of
    // the starting difference.
    for (int block = 0; block < 5 * 44100 / blockSize; ++block)
    {
        std::vector<float> tone = squareWave(0.25f, blockSize, phase);
        events = run(tone);
    }
    ASSERT_FALSE(events.empty());
    for (const SynthEvent& e : events)
        EXPECT_NEAR(e.value, 0.0f, 1e-6f) << "at offset " << e.offset();
    EXPECT_NEAR(follower->getEnvelope(), follower->getAverage(), 1e-9);

    // The difference reaches the limit: after 512 samples the average has climbed only to about
    // 0.277, so (0.5 - 0.277) * 10 is about 2.2 and is clamped to 1.
    std::vector<float> louder = squareWave(0.5f, blockSize, phase);
    events = run(louder);
    ASSERT_FALSE(events.empty());
    EXPECT_GT(events.back().value, 0.5f) << "(0.5 - 0.25+) * 10 once the attack has risen";
    for (const SynthEvent& e : events)
        EXPECT_GE(e.value, 0.0f);
}

TEST_F(EnvelopeRig, TimingInputsMapOntoTheirRanges)
{
    configure(1.0f, 0.5f, 1.0f, 0.0f, 0.5f);
    // A single sample makes exactly one smoothing step from the starting levels 0 and 0.0001, so
    // both results can be written in closed form. Attack 0.5 maps to 99 * 0.5 + 1 = 50.5 ms.
    std::vector<float> step(1, 1.0f);
    run(step, 1);
    EXPECT_EQ(follower->getHoldLength(), 22050) << "500 ms at 44.1 kHz";
    const double attack = 1.0 - std::exp(-1000.0 / (44100.0 * 50.5));
    EXPECT_NEAR(follower->getEnvelope(), attack, 1e-9);
    const double average = 1.0 - std::exp(-1000.0 / (44100.0 * 10000.0));
    EXPECT_NEAR(follower->getAverage(), average + (1.0 - average) * 0.0001, 1e-12);
}

TEST_F(EnvelopeRig, ReleasesAfterTheHoldLength)
{
    configure(1.0f, 0.0f, 0.0f, 1.0f, 1.0f); // hold 10 ms = 441 samples, release 500 ms
    std::vector<float> rising(blockSize);
    // The envelope lags behind a ramp, so the hold counter is still 0 when the ramp ends.
    for (int i = 0; i < blockSize; ++i)
        rising[std::size_t(i)] = 0.5f + 0.5f * float(i) / blockSize; // each sample an attack
    run(rising);
    const double peak = follower->getEnvelope();
    std::vector<float> quiet(442, 0.0f); // hold counter 0 to 441
    run(quiet, 442);
    EXPECT_EQ(follower->getEnvelope(), peak) << "held for the hold length";
    std::vector<float> more(1, 0.0f);
    run(more, 1);
    EXPECT_LT(follower->getEnvelope(), peak);
    const double release = 1.0 - std::exp(-1000.0 / (44100.0 * 500.0));
    // Silence enters the smoother as the floor of 0.0001, hence the second term.
    EXPECT_NEAR(follower->getEnvelope(), peak * (1.0 - release) + 0.0001 * release, 1e-12);
}

TEST_F(EnvelopeRig, EventsComeOncePerPeriodAcrossInputEvents)
{
    configure(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(follower->getEventPeriod(), 2) << "a whole block asked: 512 / 512 + 1";
    // This event splits the block at 101, between two output events; the offsets checked below
    // show that the period does not restart there.
    controls->send(SynthEnvelopeFollower::inputAmount, 101, 0.5f);
    std::vector<float> block(blockSize, 0.3f);
    const std::vector<SynthEvent> events = run(block);
    ASSERT_EQ(events.size(), 255u);
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].offset(), 2 + 2 * int(i));
}

TEST_F(EnvelopeRig, DisabledSendsOneZeroEvent)
{
    configure(0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // Comes after configure's 1 at the same offset, so the later value must win.
    controls->send(SynthEnvelopeFollower::inputEnable, 0, 0.999f);
    std::vector<float> block(blockSize, 0.9f);
    const std::vector<SynthEvent> events = run(block);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset(), 0);
    EXPECT_EQ(events[0].value, 0.0f);
    EXPECT_FALSE(follower->isEnabled());
}

} // namespace Tessera
