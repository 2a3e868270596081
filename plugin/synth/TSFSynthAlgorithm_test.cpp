/*
 * Checks the module algorithm on a realistic modulation network and on small hand-built ones. The
 * `SynthNetwork` fixture wires the large network in `init`, then sets rate and block size so that
 * it is prepared, and its tests look at negotiated capacities, heap use and the recorded
 * modulation. The other tests build their own algorithm to pin down arena size, factory codes,
 * hook order and the unprepared path. Several start with a rate of 0 to control when preparation
 * happens.
 */
#include "synth/TSFSynthAlgorithm.h"

#include "synth/SynthEnvelopeFollower.h"
#include "synth/SynthFixValue.h"
#include "synth/SynthLFO2.h"
#include "synth/SynthModAdd.h"
#include "synth/SynthModDisplay.h"
#include "synth/SynthModMultiply.h"
#include "synth/SynthModScale.h"
#include "synth/SynthModSplit.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/SynthOverdrive.h"
#include "synth/SynthResFilter.h"
#include "synth/testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace Tessera
{
namespace
{

/** The effect's modulation network in miniature: LFO and envelope follower, scaled, summed
    and split to two filter chains (filter, overdrive, damping filter) and a readout. */
class ModulatedFilterAlgorithm : public TSFSynthAlgorithm
{
public:
    ModulatedFilterAlgorithm() : TSFSynthAlgorithm(nullptr, 44100.0f, 2, 2) {}

    // Creates the modules, then the event connections, then the audio chains. The base `init` must
    // come first because it fills the factory table that `createModule` reads. A failed step
    // throws instead of returning its result.
    CommonResult init() override
    {
        throwIfFailed(TSFSynthAlgorithm::init());
        // The peak check in the allocation test reads the output meter.
        setMetering(true);
        lfo = createModule<SynthLFO2>();
        lfoRate = fixed(portUnipolar, 0.02f, 1);
        lfoAmount = fixed(portBipolar, 0.5f, 1);
        env = createModule<SynthEnvelopeFollower>();
        envAmount = fixed(portBipolar, 0.3f, 1);
        SynthFixValue* envOn = fixed(portUnipolar, 1.0f, 1);
        for (int i = 0; i < 2; ++i)
        {
            filters[i] = createModule<SynthMultiModeFilter>();
            drives[i] = createModule<SynthOverdrive>();
            dampers[i] = createModule<SynthResFilter>();
        }
        // The last argument counts outputs: one per filter for shared settings, and four for
        // `levels`, which feeds two inputs on each overdrive.
        cutoff = fixed(portUnipolar, 0.5f, 2);
        resonance = fixed(portUnipolar, 0.6f, 2);
        slope = fixed(portUnipolar, 1.0f, 2);
        SynthFixValue* filterEnvAmount = fixed(portUnipolar, 10.0f, 2);
        SynthFixValue* levels = fixed(portUnipolar, 1.0f, 4);
        drive = fixed(portUnipolar, 0.3f, 2);
        SynthFixValue* damp = fixed(portUnipolar, 0.9f, 2);
        readout = createModule<SynthModDisplay>();
        auto* sum = createModule<SynthModAdd>();
        sum->setUp(2, 2);
        auto* split = createModule<SynthModSplit>();
        split->setUp(3);
        auto* mulLfo = createModule<SynthModMultiply>();
        auto* mulEnv = createModule<SynthModMultiply>();
        auto* mulPhase = createModule<SynthModMultiply>();
        // A factor of -1 turns the modulation round for the first filter only: 0.2 reaches
        // `filters[0]` as -0.2 and `filters[1]` as 0.2.
        phase = fixed(portBipolar, -1.0f, 1);

        connect(lfoRate, 0, lfo, SynthLFO2::inputFrequency);
        connect(envOn, 0, env, SynthEnvelopeFollower::inputEnable);
        connect(lfo, 0, mulLfo, 0);
        connect(lfoAmount, 0, mulLfo, 1);
        connect(env, 0, mulEnv, 0);
        connect(envAmount, 0, mulEnv, 1);
        // The two products enter the adder as signals at inputs 0 and 2; input 1 is left
        // unconnected.
        connect(mulLfo, 0, sum, 0);
        connect(mulEnv, 0, sum, 2);
        connect(sum, 0, split, 0);
        connect(split, 0, mulPhase, 0);
        connect(phase, 0, mulPhase, 1);
        connect(mulPhase, 0, filters[0], 6);
        connect(split, 1, filters[1], 6);
        // Taken straight from the splitter, so the readout shows the modulation before the sign
        // change.
        connect(split, 2, readout, 0);
        for (int i = 0; i < 2; ++i)
        {
            connect(cutoff, i, filters[i], 1);
            connect(resonance, i, filters[i], 2);
            connect(slope, i, filters[i], 3);
            connect(filterEnvAmount, i, filters[i], 5);
            connect(levels, 2 * i, drives[i], SynthOverdrive::inputEnvelopeLevel);
            connect(levels, 2 * i + 1, drives[i], SynthOverdrive::inputLevel);
            connect(drive, i, drives[i], SynthOverdrive::inputOverdrive);
            connect(damp, i, dampers[i], 1);
            // Audio runs filter, overdrive, damper within each channel, so `processAudio` only has
            // to feed the filter.
            throwIfFailed(filters[i]->addDownstream(drives[i], 0));
            throwIfFailed(drives[i]->addDownstream(dampers[i], 0));
        }
        return Result::ok;
    }

    SynthLFO2* lfo = nullptr;
    SynthEnvelopeFollower* env = nullptr;
    SynthFixValue *lfoRate = nullptr, *lfoAmount = nullptr, *envAmount = nullptr;
    SynthFixValue *cutoff = nullptr, *resonance = nullptr, *slope = nullptr, *drive = nullptr;
    SynthFixValue* phase = nullptr;
    SynthMultiModeFilter* filters[2] = {};
    SynthOverdrive* drives[2] = {};
    SynthResFilter* dampers[2] = {};
    SynthModDisplay* readout = nullptr;

protected:
    // Works in the output buffers, one filter chain per channel.
    void processAudio(float** inputs, float** outputs, int frames) override
    {
        for (int c = 0; c < 2; ++c)
            if (inputs[c] != outputs[c])
                std::memcpy(outputs[c], inputs[c], std::size_t(frames) * sizeof(float));
        // The follower is served before the first filter receives the same buffer, so it hears the
        // left channel as it came in.
        env->deliverInput(0, outputs[0], frames, getSampleRate());
        filters[0]->deliverInput(0, outputs[0], frames, getSampleRate());
        filters[1]->deliverInput(0, outputs[1], frames, getSampleRate());
        // Moves the history on once per block, after the modules have been fed.
        readout->advanceHistory(frames);
    }

private:
    // Makes a fixed value with the given number of outputs. It throws when the module can't be
    // made, so the callers use the pointer unchecked.
    SynthFixValue* fixed(std::int32_t type, float value, int outputs)
    {
        auto* module = createModule<SynthFixValue>();
        if (!module)
            throw Result::missingObject;
        module->setUp(type, value, outputs);
        return module;
    }

    // `from` must be a source and `to` a destination; the casts are not checked.
    static void connect(SynthModule* from, int output, SynthModule* to, int input)
    {
        throwIfFailed(from->asSource()->connect(output, to->asDest(), input));
    }
};

class SynthNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(algorithm.init(), Result::ok);
        // The constructor already stored this rate, so this call only informs the modules. The
        // block size that follows triggers `prepare`.
        ASSERT_TRUE(algorithm.setSampleRate(44100.0f));
        ASSERT_TRUE(algorithm.setBlockSize(512));
        ASSERT_TRUE(algorithm.isPrepared());
        algorithm.resume();
    }

    // Feeds `count` full blocks of fresh noise between -0.5 and 0.5. The caller owns the
    // generator, so a fixed seed repeats the run, and the buffers belong to the fixture, so the
    // loop itself allocates nothing.
    void runBlocks(int count, std::mt19937& random)
    {
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (int b = 0; b < count; ++b)
        {
            for (auto& channel : in)
                for (float& x : channel)
                    x = uniform(random);
            float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputs[2] = {out[0].data(), out[1].data()};
            algorithm.processReplacing(inputs, outputs, 512);
        }
    }

    ModulatedFilterAlgorithm algorithm;
    std::vector<float> in[2] = {std::vector<float>(512), std::vector<float>(512)};
    std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
};

} // namespace

TEST_F(SynthNetwork, NegotiatesCapacitiesFromTheSinksUpstream)
{
    // The filters ask 1 ms: floor(512 / 44.1 + 1) = 12; the readout asks a whole block.
    EXPECT_EQ(algorithm.filters[0]->inputCapacity(1), 1) << "fixed values grant one event";
    EXPECT_EQ(algorithm.lfo->outputCapacity(0), 512) << "the splitter's largest request";
    // Each multiplier passes on 512 signal events plus 1 for the amount, 513 in all. The adder
    // merges two of them, 2 * 513 = 1026, and the phase multiplier adds its single event for 1027.
    EXPECT_EQ(algorithm.filters[1]->inputCapacity(6), 1026) << "what the adder was granted";
    EXPECT_EQ(algorithm.filters[0]->inputCapacity(6), 1027) << "one more for the phase";
    EXPECT_EQ(algorithm.drives[0]->inputCapacity(SynthOverdrive::inputOverdrive), 1);
    EXPECT_EQ(algorithm.readout->inputCapacity(0), 512 + 1 + 512 + 1)
        << "the adder's terms: each a signal's and an amount's capacity";
}

TEST_F(SynthNetwork, RunsWithoutAnyHeapAllocationAfterPrepare)
{
    std::mt19937 random(3);
    runBlocks(4, random); // first blocks: every fixed value sends
    std::size_t allocations = 0;
    {
        // Counts only within this scope, so the warm-up blocks above stay out of it.
        testing::AllocationCounter counter;
        for (int round = 0; round < 50; ++round)
        {
            // New values each round make the fixed values send again: cutoff climbs from 0.3 to
            // 0.79, slope cycles through 0, 0.5 and 1, and the LFO amount changes sign.
            algorithm.cutoff->setValue(0, 0.3f + 0.01f * float(round));
            algorithm.resonance->setValue(round % 64, 0.2f);
            algorithm.slope->setValue(0, float(round % 3) * 0.5f);
            algorithm.lfoAmount->setValue(0, round % 2 ? 0.5f : -0.5f);
            runBlocks(4, random);
        }
        // Suspending and resuming must not allocate either.
        algorithm.suspend();
        algorithm.resume();
        runBlocks(4, random);
        // Read before the checks below, whose own allocations must not count.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (float x : out[0])
        ASSERT_TRUE(std::isfinite(x));
    // Guards against a network that passes the allocation check by staying silent.
    EXPECT_GT(algorithm.getOutputPeak(0), 0.01f);
}

TEST_F(SynthNetwork, ReadoutRecordsTheModulation)
{
    std::mt19937 random(5);
    runBlocks(20, random);
    const float* history = algorithm.readout->historyStart();
    // The newest samples lie at the end of the history, so this points at the 10240 written by the
    // 20 blocks.
    const float* recent = history + SynthModDisplay::historyLength - 20 * 512;
    // Start at the opposite extremes so that the first sample replaces both.
    float low = 1.0f, high = -1.0f;
    for (int i = 0; i < 20 * 512; ++i)
    {
        low = std::min(low, recent[i]);
        high = std::max(high, recent[i]);
    }
    EXPECT_LT(low, high) << "the LFO moves the modulation";
    // LFO and envelope reach at most 1, scaled by 0.5 and 0.3, so the sum can't pass 0.8; the rest
    // is rounding slack.
    EXPECT_LE(high, 0.5f + 0.3f + 1e-5f);
}

TEST(TSFSynthAlgorithm, ArenaHoldsExactlyTheNegotiatedLists)
{
    // A rate of 0 holds preparation back until both values have been set.
    TSFSynthAlgorithm algorithm(nullptr, 0.0f, 1, 1);
    ASSERT_EQ(algorithm.init(), Result::ok);
    auto* lfo = algorithm.createModule<SynthLFO2>();
    auto* value = algorithm.createModule<SynthFixValue>();
    value->setUp(portUnipolar, 0.5f, 2);
    auto* filter = algorithm.createModule<SynthMultiModeFilter>();
    auto* overdrive = algorithm.createModule<SynthOverdrive>();
    ASSERT_EQ(lfo->connect(0, filter, 6), Result::ok);
    ASSERT_EQ(value->connect(0, filter, 1), Result::ok);
    ASSERT_EQ(value->connect(1, overdrive, 0), Result::ok);
    ASSERT_TRUE(algorithm.setSampleRate(44100.0f));
    EXPECT_FALSE(algorithm.isPrepared()) << "no block size yet";
    ASSERT_TRUE(algorithm.setBlockSize(512));
    ASSERT_TRUE(algorithm.isPrepared());

    // A list takes 8 bytes per event plus 16. The filter merges 12 LFO events and 1 fixed value,
    // giving 13 * 8 + 16 = 120 bytes.
    const std::size_t filterMerge = (12 + 1) * 8 + 16;
    const std::size_t overdriveMerge = 1 * 8 + 16;
    // The LFO's second output leads nowhere but still gets a list, with a capacity of 2. The total
    // is 120 + 24 + 160 + 48 = 352 bytes.
    const std::size_t lfoLists = (12 * 8 + 16) + (2 * 8 + 16) + 16;
    const std::size_t valueLists = 2 * (8 + 16);
    EXPECT_EQ(algorithm.arenaSize(), filterMerge + overdriveMerge + lfoLists + valueLists);

    // With a block size in place, the new rate negotiates again: 512 / 48 + 1 = 11.67, rounded
    // down to 11.
    ASSERT_TRUE(algorithm.setSampleRate(48000.0f));
    EXPECT_EQ(lfo->outputCapacity(0), 11) << "floor(512 / 48 + 1)";
    EXPECT_EQ(lfo->outputCapacity(1), 2);
}

TEST(TSFSynthAlgorithm, FactoryMakesEachKindByItsCode)
{
    TSFSynthAlgorithm algorithm(nullptr, 44100.0f, 2, 2);
    ASSERT_EQ(algorithm.init(), Result::ok);
    const std::pair<const char*, const char*> kinds[] = {
        {"SFVA", "Fixed value ModSource"},
        {"SMAD", "Modulation value adder"},
        {"SMMU", "Modulation value multiplyer"},
        {"SMSC", "Modulation value scaler"},
        {"SMSP", "Modulation signal splitter"},
        {"SMDI", "Modulation readout"},
        {"SMMF", "ResFilter synth module"},
        {"SRFL", "ResFilter synth module"},
        {"SLFO", "LFO"},
        {"SENF", "Envelop Follower sending envelop as control data"},
        {"SODR", "Overdrive synth module"},
    };
    for (const auto& [code, name] : kinds)
    {
        // Copies the code into a five-character array, the four letters and a closing zero, for
        // `fourCC`.
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        SynthModule* module = algorithm.createModule(fourCC(text));
        ASSERT_NE(module, nullptr) << code;
        EXPECT_STREQ(module->getName(), name);
    }
    // A failed request must not list anything, so the count below is still one module per kind.
    EXPECT_EQ(algorithm.createModule(fourCC("XXXX")), nullptr);
    EXPECT_EQ(algorithm.modules().size(), std::size(kinds));
    // Two kinds share a display name, so only the type tells them apart. This comes after the
    // count because it adds another module.
    EXPECT_NE(dynamic_cast<SynthMultiModeFilter*>(algorithm.createModule(fourCC("SMMF"))), nullptr);
}

namespace
{

// Writes its hook calls to a shared log: "s", tag and frame count at the start, "e" and tag at the
// end. The wishes are set in the constructor because `registerModule` reads them when the probe is
// listed.
class HookProbe : public SynthModule
{
public:
    HookProbe(std::string& log, char tag, bool start, bool end) : log_(log), tag_(tag)
    {
        wantsBlockStart_ = start;
        wantsBlockEnd_ = end;
    }
    void blockStart(int frames) override
    {
        log_ += std::string("s") + tag_ + std::to_string(frames);
    }
    void blockEnd() override { log_ += std::string("e") + tag_; }

private:
    std::string& log_;
    char tag_;
};

class LoggingAlgorithm : public TSFSynthAlgorithm
{
public:
    explicit LoggingAlgorithm(std::string& log)
        : TSFSynthAlgorithm(nullptr, 44100.0f, 1, 1), log_(log)
    {
    }

protected:
    // Marks with "p" where the audio falls between the hooks.
    void processAudio(float** inputs, float** outputs, int frames) override
    {
        log_ += "p";
        TSFSynthAlgorithm::processAudio(inputs, outputs, frames);
    }

private:
    std::string& log_;
};

} // namespace

TEST(TSFSynthAlgorithm, CallsBlockHooksAroundTheBlockInRegistrationOrder)
{
    // Declared before the algorithm, so it outlives the probes that refer to it.
    std::string log;
    LoggingAlgorithm algorithm(log);
    ASSERT_EQ(algorithm.init(), Result::ok);
    algorithm.registerModule(std::make_unique<HookProbe>(log, 'a', true, true));
    algorithm.registerModule(std::make_unique<HookProbe>(log, 'b', false, true));
    algorithm.registerModule(std::make_unique<HookProbe>(log, 'c', true, false));
    // The rate came with the constructor, so this prepares the algorithm; unprepared, no hook
    // would run.
    ASSERT_TRUE(algorithm.setBlockSize(64));
    float buffer[32] = {};
    float* channels[1] = {buffer};
    algorithm.processReplacing(channels, channels, 32);
    // `b` has no start and `c` no end. The hooks receive the 32 frames of this call, not the block
    // size of 64.
    EXPECT_EQ(log, "sa32sc32peaeb");
}

TEST(TSFSynthAlgorithm, UnpreparedAlgorithmPassesAudioThrough)
{
    TSFSynthAlgorithm algorithm(nullptr, 0.0f, 1, 1);
    ASSERT_EQ(algorithm.init(), Result::ok);
    ASSERT_TRUE(algorithm.setBlockSize(4)); // no sample rate: not prepared
    ASSERT_FALSE(algorithm.isPrepared());
    float in[4] = {1, 2, 3, 4}, out[4] = {};
    float* inputs[1] = {in};
    float* outputs[1] = {out};
    // The frame count is limited to the block size; both are 4 here, so the last sample must
    // arrive too.
    algorithm.processReplacing(inputs, outputs, 4);
    EXPECT_FLOAT_EQ(out[3], 4.0f);
}

} // namespace Tessera
