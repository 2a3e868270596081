/*
 * Checks the send-once rule of the held value by pulling its outputs directly, and once through a
 * real destination. The fixture declares two outputs holding 0.25 and connects each to its own
 * sink before the rig starts. Starting marks both outputs as due, so a test that looks for silence
 * or for a later send must first pull that one away.
 */
#include "synth/SynthFixValue.h"

#include "synth/SynthOverdrive.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

namespace Tessera
{
using testing::SynthTestRig;

class SynthFixValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        value = rig.make<SynthFixValue>();
        ASSERT_NE(value, nullptr);
        value->setUp(portUnipolar, 0.25f, 2);
        for (int i = 0; i < 2; ++i)
        {
            sinks[i] = rig.make<SynthOverdrive>();
            ASSERT_EQ(value->connect(i, sinks[i], SynthOverdrive::inputLevel), Result::ok);
        }
        ASSERT_TRUE(rig.start()); // resume activates: both outputs are due once
    }

    SynthTestRig rig;
    SynthFixValue* value = nullptr;
    SynthOverdrive* sinks[2] = {};
};

TEST_F(SynthFixValueTest, SendsEachOutputOnceAfterSetValue)
{
    ASSERT_NE(value->getEvents(0), nullptr); // the activation's send
    ASSERT_NE(value->getEvents(1), nullptr);
    EXPECT_EQ(value->getEvents(0), nullptr);

    // One call marks both outputs, but each mark is cleared only by that output's own pull.
    value->setValue(7, 0.5f);
    const SynthEventList* first = value->getEvents(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->count, 1);
    EXPECT_EQ(first->events()[0].offset(), 7);
    EXPECT_EQ(first->events()[0].value, 0.5f);
    EXPECT_EQ(value->getEvents(0), nullptr) << "sent once, then nothing";
    EXPECT_NE(value->getEvents(1), nullptr) << "each output has its own mark";
    EXPECT_EQ(value->getEvents(1), nullptr);
}

TEST_F(SynthFixValueTest, SendsAgainAfterEachActivation)
{
    value->getEvents(0);
    EXPECT_EQ(value->getEvents(0), nullptr);
    rig.algorithm.suspend();
    rig.algorithm.resume();
    // Reactivation only marks the outputs again; the value from setUp is still held.
    const SynthEventList* again = value->getEvents(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->events()[0].value, 0.25f);
}

TEST_F(SynthFixValueTest, GrantsOneEventAndKeepsOffsetsInsideTheBlock)
{
    EXPECT_EQ(value->outputCapacity(0), 1);
    EXPECT_EQ(value->outputCapacity(1), 1);
    // Far beyond the block, so getEvents limits the offset to the block size less one, here 511.
    value->setValue(100000, 1.0f);
    const SynthEventList* list = value->getEvents(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->events()[0].offset(), 511);
}

TEST_F(SynthFixValueTest, ReachesTheDestinationThroughItsPull)
{
    value->setValue(0, 0.5f);
    float samples[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(sinks[0]->deliverInput(0, samples, 4, 44100.0f), Result::ok);
    EXPECT_FLOAT_EQ(sinks[0]->getGain(), 0.0f) << "envelope level still 0";
    // The level of 0.5 has already arrived through the pull in deliverInput; this direct call
    // supplies the envelope level that kept the gain at 0.
    sinks[0]->applyInput(SynthOverdrive::inputEnvelopeLevel, 1.0f);
    EXPECT_FLOAT_EQ(sinks[0]->getGain(), 0.25f) << "level 0.5 squared";
}

} // namespace Tessera
