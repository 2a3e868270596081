/*
 * Drives the low-frequency oscillator through a rig that feeds it scripted control events and
 * pulls its output lists block by block. The earlier tests pin single rules with hand-worked
 * numbers, from input scaling and waveform values to the fade-in and the trigger pulse. Others
 * check that the order of pulling the outputs has no effect and how the event period follows from
 * a listener's capacity. The last one runs the module beside a plain sample-by-sample model,
 * comparing offsets exactly and waveform values within a tolerance.
 */
#include "synth/SynthLFO2.h"

#include "synth/SynthFixValue.h"
#include "synth/SynthModDisplay.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

constexpr float fs = 44100.0f;
constexpr int blockSize = 512;

// Copies the events out so that they can be compared after later pulls; a null list reads as no
// events.
std::vector<std::pair<int, float>> eventsOf(const SynthEventList* list)
{
    std::vector<std::pair<int, float>> result;
    if (list)
        for (const SynthEvent& e : *list)
            result.emplace_back(e.offset(), e.value);
    return result;
}

// Fixture with a five-output scripted source wired one to one onto the oscillator's inputs, so a
// SynthLFO2::Input value also names the source output to send on.
class LfoRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls = rig.scripted(5);
        lfo = rig.make<SynthLFO2>();
        ASSERT_NE(lfo, nullptr);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(controls->connect(i, lfo, i), Result::ok);
        ASSERT_EQ(lfo->connect(SynthLFO2::outputNormal, rig.make<SynthModDisplay>(), 0),
                  Result::ok);
        ASSERT_TRUE(rig.start(fs, blockSize));
    }

    /** Output 0's events of the next block. */
    std::vector<std::pair<int, float>> nextBlock(int output = SynthLFO2::outputNormal)
    {
        rig.blockStart(blockSize);
        return eventsOf(lfo->getEvents(output));
    }

    SynthTestRig rig;
    ScriptedSource* controls = nullptr;
    SynthLFO2* lfo = nullptr;
};

} // namespace

TEST(SynthLFO2Random, FirstValueFromStateZero)
{
    // From state 0 the product (0 - 7) * 0 vanishes, leaving the constant 4321123, which scales to
    // about -0.99799.
    std::uint32_t state = 0;
    const float value = SynthLFO2::nextRandom(state);
    EXPECT_EQ(state, 4321123u);
    EXPECT_FLOAT_EQ(value, float(4321123.0 / 2147483648.0 - 1.0));
    SynthLFO2::nextRandom(state);
    // The product 4321116 * 4321123 needs more than 32 bits, so it is computed in 64 and masked
    // down to match the wrap-around of the generator's 32-bit state.
    EXPECT_EQ(state,
              std::uint32_t((std::uint64_t(4321123u - 7u) * 4321123u + 4321123u) & 0xFFFFFFFFu));
}

TEST_F(LfoRig, FrequencyInputMapsOntoFiveHundredthsToHundredHertz)
{
    // The returned events are ignored; running the block carries the sent value into the state
    // that getFrequency reads. The mapping is 99.95 * v + 0.05.
    controls->send(SynthLFO2::inputFrequency, 0, 1.0f);
    nextBlock();
    EXPECT_FLOAT_EQ(lfo->getFrequency(), 100.0f);
    controls->send(SynthLFO2::inputFrequency, 0, 0.0f);
    nextBlock();
    EXPECT_FLOAT_EQ(lfo->getFrequency(), 0.05f);
}

TEST_F(LfoRig, WaveformValuesAtGivenPhases)
{
    struct Case
    {
        float waveform;
        float phase;
        float expected;
    };
    // The waveform is int(3v + 1/6): 1/3 gives 1 (ramp) and 2/3 gives 2 (square), the added sixth
    // keeping rounding from dropping to the integer below. The square switches at 0.5, which
    // itself belongs to the high half.
    const Case cases[] = {{0.0f, 0.25f, 1.0f},        {1.0f / 3, 0.25f, 0.5f},
                          {1.0f / 3, 0.0f, 1.0f},     {2.0f / 3, 0.5f, 1.0f},
                          {2.0f / 3, 0.4999f, -1.0f}, {0.0f, 0.75f, -1.0f}};
    for (const Case& c : cases)
    {
        controls->send(SynthLFO2::inputWaveform, 0, c.waveform);
        controls->send(SynthLFO2::inputFrequency, 0, 0.0f);
        // The event at offset 0 shows exactly this phase, since a value is written before the
        // phase moves on.
        controls->send(SynthLFO2::inputPhase, 0, c.phase);
        const auto events = nextBlock();
        ASSERT_FALSE(events.empty());
        // With an event period of 2 and blocks of 512, every block starts with an event.
        ASSERT_EQ(events.front().first, 0);
        EXPECT_NEAR(events.front().second, c.expected, 1e-5f)
            << "waveform " << c.waveform << " phase " << c.phase;
    }
}

TEST_F(LfoRig, RandomWaveformHoldsANewValueAfterEachWrap)
{
    controls->send(SynthLFO2::inputWaveform, 0, 1.0f);
    controls->send(SynthLFO2::inputFrequency, 0, 1.0f); // 100 Hz: wraps every 441 samples
    const auto events = nextBlock();
    ASSERT_GE(events.size(), 3u);
    // Activation put the phase at 1.0, so the first sample wraps and draws.
    const float first = float(4321123.0 / 2147483648.0 - 1.0);
    // The event at offset 0 is written before the phase advances and wraps, so it still shows the
    // initial held value. The event at offset 2 is the first to show the draw.
    EXPECT_FLOAT_EQ(events[0].second, 0.0f) << "value before the first draw";
    EXPECT_FLOAT_EQ(events[1].second, first);
}

TEST_F(LfoRig, DelayedTriggerFadesTheOutputInLinearlyOverOneAndAHalfSeconds)
{
    controls->send(SynthLFO2::inputWaveform, 0, 2.0f / 3); // square: -1 in the first half
    controls->send(SynthLFO2::inputFrequency, 0, 0.0f);
    controls->send(SynthLFO2::inputDelay, 0, 0.5f);
    // The fade step is worked out when a trigger arrives, from the delay in force then, so the
    // delay goes in a block ahead. An input of 0.5 means 3 * 0.5 = 1.5 seconds.
    nextBlock();
    controls->send(SynthLFO2::inputTrigger, 0, 1.0f);
    const double step = 1.0 / (fs * 1.5);
    int checked = 0;
    // 140 blocks are 71680 samples, past the 66150 of the fade, so the cap at 1 is covered too. At
    // 0.05 Hz the phase only reaches about 0.08, so the square stays negative and its absolute
    // value is the fade itself.
    for (int block = 0; block < 140; ++block)
    {
        for (const auto& [offset, value] : nextBlock())
        {
            const double n = double(block) * blockSize + offset;
            // The fade rises before the value is written, so sample 0 already holds one step.
            const double expected = std::min((n + 1.0) * step, 1.0);
            ASSERT_NEAR(std::abs(value), expected, 2e-3) << "at sample " << n;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30000);
}

TEST_F(LfoRig, TriggerOutputIsHighForTheFirstHalfOfEachCycle)
{
    controls->send(SynthLFO2::inputFrequency, 0, (50.0f - 0.05f) / 99.95f); // 882 samples
    rig.blockStart(blockSize);
    const auto first = eventsOf(lfo->getEvents(SynthLFO2::outputTrigger));
    rig.blockStart(blockSize);
    const auto second = eventsOf(lfo->getEvents(SynthLFO2::outputTrigger));
    // The phase starts at 1.0, so sample 0 wraps and sends 1. After sample i the phase is (i + 1)
    // / 882, reaching 0.5 at i = 440 and 1.0 at i = 881, which is offset 369 of the second block;
    // the tolerance of 1 covers this.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], std::make_pair(0, 1.0f));
    EXPECT_NEAR(first[1].first, 440, 1);
    EXPECT_EQ(first[1].second, 0.0f);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].first, 882 - blockSize, 1);
    EXPECT_EQ(second[0].second, 1.0f);
}

TEST(SynthLFO2, BothOutputsOfABlockStartFromTheSamePhase)
{
    std::vector<std::pair<int, float>> results[2];
    // Results are stored normal first, then trigger, whichever was pulled first, so exact equality
    // shows that one pull does not disturb the phase the other starts from.
    for (int order = 0; order < 2; ++order)
    {
        SynthTestRig rig;
        auto* frequency = rig.make<SynthFixValue>();
        frequency->setUp(portUnipolar, 0.3f, 1);
        auto* lfo = rig.make<SynthLFO2>();
        ASSERT_EQ(frequency->connect(0, lfo, SynthLFO2::inputFrequency), Result::ok);
        ASSERT_EQ(lfo->connect(0, rig.make<SynthMultiModeFilter>(), 6), Result::ok);
        ASSERT_TRUE(rig.start(fs, blockSize));
        for (int block = 0; block < 6; ++block)
        {
            rig.blockStart(blockSize);
            // Order 0 builds the normal output first, order 1 the trigger output.
            const auto first = eventsOf(lfo->getEvents(order));
            const auto second = eventsOf(lfo->getEvents(1 - order));
            const auto& normal = order == 0 ? first : second;
            const auto& trigger = order == 0 ? second : first;
            results[order].insert(results[order].end(), normal.begin(), normal.end());
            results[order].insert(results[order].end(), trigger.begin(), trigger.end());
        }
    }
    ASSERT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
}

TEST(SynthLFO2, NegotiatesCapacitiesAndEventPeriod)
{
    SynthTestRig rig;
    auto* lfo = rig.make<SynthLFO2>();
    auto* filter = rig.make<SynthMultiModeFilter>();
    ASSERT_EQ(lfo->connect(SynthLFO2::outputNormal, filter, 6), Result::ok);
    ASSERT_TRUE(rig.start(fs, blockSize));
    EXPECT_EQ(lfo->outputCapacity(SynthLFO2::outputNormal), 12);
    EXPECT_EQ(lfo->outputCapacity(SynthLFO2::outputTrigger), 2);
    // 512 samples over 12 events rounds up to 43: offsets 0 to 473 make exactly 12 events, while a
    // period of 42 would put a thirteenth at 504.
    EXPECT_EQ(lfo->getEventPeriod(), 43);

    rig.blockStart(blockSize);
    const auto events = eventsOf(lfo->getEvents(SynthLFO2::outputNormal));
    ASSERT_EQ(events.size(), 12u);
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].first, int(i) * 43);
}

TEST(SynthLFO2, WithoutListenersStillFixesItsCapacities)
{
    SynthTestRig rig;
    auto* lfo = rig.make<SynthLFO2>();
    ASSERT_TRUE(rig.start(fs, blockSize));
    EXPECT_EQ(lfo->outputCapacity(SynthLFO2::outputNormal), 0);
    EXPECT_EQ(lfo->outputCapacity(SynthLFO2::outputTrigger), 2);
}

namespace
{

/** The oscillator's rule written out sample by sample, as a reference. */
struct ReferenceLfo
{
    float phase = 1.0f, frequency = 1.0f, fade = 0.0f, fadeStep = 1.0f, delay = 0.0f;
    int waveform = 0, countdown = 0, period = 1;
    bool armed = false;

    void apply(int input, float v)
    {
        switch (input)
        {
        case SynthLFO2::inputWaveform:
            waveform = int(3.0f * v + 0.1666667f);
            break;
        case SynthLFO2::inputFrequency:
            frequency = 99.95f * v + 0.05f;
            break;
        case SynthLFO2::inputTrigger:
            // Phase 1.0 makes the next step wrap and send 1 at the trigger's own offset. Clearing
            // armed matters because 1.0 is also past 0.5: without it the same step would first
            // send a 0. A value below 0.5 arms that falling edge instead.
            if (v >= 0.5f)
            {
                armed = false;
                phase = 1.0f;
                fade = 0.0f;
                fadeStep = delay == 0.0f ? 1.0f : 1.0f / (fs * delay);
            }
            else
                armed = true;
            break;
        case SynthLFO2::inputDelay:
            delay = 3.0f * v;
            break;
        default:
            break;
        }
    }

    /** One sample; answers the events of both outputs. */
    void step(int at, std::vector<std::pair<int, float>>& normal,
              std::vector<std::pair<int, float>>& trigger)
    {
        fade = std::min(fade + fadeStep, 1.0f);
        if (countdown == 0)
        {
            countdown = period;
            // Waveforms 2 and 3 both take the square branch; the random waveform is not modelled,
            // and the test below sends only sine and ramp.
            const double w = waveform == 0   ? std::sin(2.0 * 3.14159265358979 * phase)
                             : waveform == 1 ? 1.0 - 2.0 * phase
                             : phase >= 0.5f ? 1.0
                                             : -1.0;
            normal.emplace_back(at, float(w) * fade);
        }
        --countdown;
        phase += frequency / fs;
        // The flag lets one falling edge out per wrap; without it a 0 would go out on every sample
        // of the second half.
        if (armed && phase >= 0.5f)
        {
            armed = false;
            trigger.emplace_back(at, 0.0f);
        }
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            armed = true;
            trigger.emplace_back(at, 1.0f);
        }
    }
};

} // namespace

TEST(SynthLFO2, FollowsTheSampleBySampleRuleUnderRandomInputEvents)
{
    SynthTestRig rig;
    auto* controls = rig.scripted(5);
    auto* lfo = rig.make<SynthLFO2>();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(controls->connect(i, lfo, i), Result::ok);
    ASSERT_EQ(lfo->connect(SynthLFO2::outputNormal, rig.make<SynthMultiModeFilter>(), 6),
              Result::ok);
    ASSERT_TRUE(rig.start(fs, blockSize));

    ReferenceLfo reference;
    // Sharing the negotiated period keeps both event grids aligned. The countdown runs on across
    // blocks: with 43, the second block's first event falls at 516 - 512 = 4.
    reference.period = lfo->getEventPeriod();
    std::mt19937 random(17);
    std::uniform_int_distribution<int> offsetOf(0, blockSize - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int block = 0; block < 400; ++block)
    {
        // A few input events per block, in offset order (the waveform stays smooth: sine or
        // ramp, so that values can be compared with a tolerance).
        std::vector<std::pair<int, std::pair<int, float>>> script;
        for (int n = 0; n < 3; ++n)
        {
            const int input = std::uniform_int_distribution<int>(0, 3)(random);
            float value = unit(random);
            if (input == SynthLFO2::inputWaveform)
                value = value < 0.5f ? 0.0f : 1.0f / 3;
            script.push_back({offsetOf(random), {input, value}});
        }
        std::sort(script.begin(), script.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [offset, event] : script)
            controls->send(event.first, offset, event.second);

        std::vector<std::pair<int, float>> normal, trigger;
        std::size_t next = 0;
        for (int i = 0; i < blockSize; ++i)
        {
            // Events due at sample i are applied before that sample is stepped, so they count from
            // their own offset on.
            while (next < script.size() && script[next].first <= i)
            {
                reference.apply(script[next].second.first, script[next].second.second);
                ++next;
            }
            reference.step(i, normal, trigger);
        }

        rig.blockStart(blockSize);
        const auto actualTrigger = eventsOf(lfo->getEvents(SynthLFO2::outputTrigger));
        const auto actualNormal = eventsOf(lfo->getEvents(SynthLFO2::outputNormal));
        ASSERT_EQ(actualNormal.size(), normal.size()) << "block " << block;
        for (std::size_t k = 0; k < normal.size(); ++k)
        {
            ASSERT_EQ(actualNormal[k].first, normal[k].first) << "block " << block;
            ASSERT_NEAR(actualNormal[k].second, normal[k].second, 2e-3f) << "block " << block;
        }
        // Keep the reference's phase in step with the module's, so that rounding differences
        // of the two ways of stepping cannot add up over the blocks.
        reference.phase = lfo->getPhase();
        // The trigger output holds 2 events per block; further ones overwrite the last.
        if (trigger.size() > 2)
            trigger.erase(trigger.begin() + 1, trigger.end() - 1);
        // At 100 Hz a cycle is 441 samples, so one block can hold edges near 0, 220 and 441; the
        // cut above keeps the first and the last.
        ASSERT_EQ(actualTrigger.size(), trigger.size()) << "block " << block;
        for (std::size_t k = 0; k < trigger.size(); ++k)
        {
            ASSERT_EQ(actualTrigger[k].first, trigger[k].first) << "block " << block;
            ASSERT_EQ(actualTrigger[k].second, trigger[k].second) << "block " << block;
        }
    }
}

} // namespace Tessera
