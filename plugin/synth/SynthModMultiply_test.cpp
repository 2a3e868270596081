/*
 * Checks the multiplier in a small network: one scripted source feeds the input, a second feeds
 * amount and invert, and a display takes the output. The tests queue events with send and then
 * pull getEvents, which works them off. The module's values outlive a pull, so later expectations
 * depend on earlier sends.
 */
#include "synth/SynthModMultiply.h"

#include "synth/SynthModDisplay.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

class SynthModMultiplyTest : public ::testing::Test
{
protected:
    void build(std::int32_t inputType)
    {
        input = rig.scripted(1, 8, inputType);
        controls = rig.scripted(2, 8, portBipolar);
        mul = rig.make<SynthModMultiply>();
        ASSERT_EQ(input->connect(0, mul, SynthModMultiply::inputValue), Result::ok);
        ASSERT_EQ(controls->connect(0, mul, SynthModMultiply::inputAmount), Result::ok);
        ASSERT_EQ(controls->connect(1, mul, SynthModMultiply::inputInvert), Result::ok);
        ASSERT_EQ(mul->connect(0, rig.make<SynthModDisplay>(), 0), Result::ok);
        ASSERT_TRUE(rig.start());
    }

    // Pulls the module, so a second call without new events finds no list and answers -99, a value
    // no product here reaches.
    float lastOutput()
    {
        const SynthEventList* out = mul->getEvents(0);
        return out ? out->events()[out->count - 1].value : -99.0f;
    }

    SynthTestRig rig;
    ScriptedSource* input = nullptr;
    ScriptedSource* controls = nullptr;
    SynthModMultiply* mul = nullptr;
};

TEST_F(SynthModMultiplyTest, InvertedUnipolarInputUsesItsComplement)
{
    build(portUnipolar);
    // 0.5 is the lowest value that counts as inverted: (1 - 0.25) x 0.8 = 0.6.
    controls->send(1, 0, 0.5f);
    controls->send(0, 0, 0.8f);
    input->send(0, 0, 0.25f);
    EXPECT_FLOAT_EQ(lastOutput(), 0.6f);
}

TEST_F(SynthModMultiplyTest, InvertedBipolarInputIsNegated)
{
    build(portBipolar);
    controls->send(1, 0, 1.0f);
    controls->send(0, 0, 0.8f);
    input->send(0, 0, 0.25f);
    EXPECT_FLOAT_EQ(lastOutput(), -0.2f);
}

TEST_F(SynthModMultiplyTest, WritesOnlyChangesOncePerOffset)
{
    build(portBipolar);
    controls->send(0, 0, 0.5f);
    input->send(0, 0, 0.5f);  // same offset: coalesced into one value
    input->send(0, 4, 0.5f);  // unchanged product: nothing written
    input->send(0, 8, -1.0f); // -0.5
    const SynthEventList* out = mul->getEvents(0);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 2);
    EXPECT_EQ(out->events()[0].offset(), 0);
    EXPECT_FLOAT_EQ(out->events()[0].value, 0.25f);
    EXPECT_EQ(out->events()[1].offset(), 8);
    EXPECT_FLOAT_EQ(out->events()[1].value, -0.5f);

    // Offsets start again at 0 for the next pull, yet the last written value is kept: -1.0 x 0.5
    // is -0.5 once more, so no event results.
    input->send(0, 0, -1.0f);
    EXPECT_EQ(mul->getEvents(0), nullptr) << "same value as last written";
}

TEST_F(SynthModMultiplyTest, WithoutInputEventsKeepsStateAndSendsNothing)
{
    build(portBipolar);
    controls->send(0, 0, 0.5f);
    input->send(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(lastOutput(), 0.5f);
    EXPECT_EQ(mul->getEvents(0), nullptr);
    // Only the amount changes; 1.0 x 1.0 shows that the input value survived the empty pull.
    controls->send(0, 2, 1.0f); // input still 1.0
    EXPECT_FLOAT_EQ(lastOutput(), 1.0f);
}

} // namespace Tessera
