/*
 * Checks the overdrive at three levels: the static curve at chosen points, whole blocks sent
 * through deliverInput with scripted control events, and the update request made of a connected
 * source. The fixture joins outputs 0 to 3 of one scripted source to the overdrive inputs of the
 * same number, so an Input enumerator also picks the source output to send on. Control values last
 * from one block to the next, so the steps of the block test build on one another and depend on
 * their order.
 */
#include "synth/SynthOverdrive.h"

#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

TEST(SynthOverdriveCurve, DesignPoints)
{
    struct Case
    {
        float x;
        float drive;
        bool soft;
        float expected;
    };
    // Soft rows: a driven value of 1 gives d = -0.5 and 0.999 - 0.125 = 0.874. The rows at 0.5 and
    // 0.5001 sit on either side of the switch from line to quadratic, about 0.001 apart, which the
    // 1e-4 tolerance can tell.
    const Case cases[] = {
        {0.5f, 100.0f, false, 1.2f},  {-0.5f, 100.0f, false, -1.2f},
        {0.01f, 100.0f, false, 1.0f}, {0.7f, 1.0f, false, 0.7f},
        {1.0f, 1.0f, true, 0.874f},   {-0.1f, 10.0f, true, -0.874f},
        {0.5f, 1.0f, true, 0.5f},     {0.5001f, 1.0f, true, 0.4991f},
        {1.5f, 1.0f, true, 0.999f},   {-40.0f, 1.0f, true, -0.999f},
        {0.2f, 2.0f, true, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SynthOverdrive::shape(c.x, c.drive, c.soft), c.expected, 1e-4f)
            << "x " << c.x << " drive " << c.drive << " soft " << c.soft;
}

class OverdriveRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls = rig.scripted(4, 8, portBipolar);
        overdrive = rig.make<SynthOverdrive>();
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(controls->connect(i, overdrive, i), Result::ok);
        ASSERT_TRUE(rig.start(44100.0f, 512));
    }

    SynthTestRig rig;
    ScriptedSource* controls = nullptr;
    SynthOverdrive* overdrive = nullptr;
};

TEST_F(OverdriveRig, SilentUntilItsLevelsArriveThenAppliesEventsAtTheirOffsets)
{
    std::vector<float> block(8, 0.5f);
    ASSERT_EQ(overdrive->deliverInput(0, block.data(), 8, 44100.0f), Result::ok);
    EXPECT_EQ(block, std::vector<float>(8, 0.0f));

    block.assign(8, 0.5f);
    controls->send(SynthOverdrive::inputEnvelopeLevel, 0, 0.5f); // 0.125
    controls->send(SynthOverdrive::inputLevel, 0, 2.0f);         // clamped: 1
    controls->send(SynthOverdrive::inputOverdrive, 4, 1.0f);     // drive 100 from sample 4
    ASSERT_EQ(overdrive->deliverInput(0, block.data(), 8, 44100.0f), Result::ok);
    EXPECT_FLOAT_EQ(overdrive->getGain(), 0.125f);
    EXPECT_FLOAT_EQ(overdrive->getDrive(), 100.0f);
    // Drive is still 1 here, so the sample passes unclipped: 0.5 * 0.125.
    EXPECT_FLOAT_EQ(block[3], 0.0625f);
    EXPECT_FLOAT_EQ(block[4], 0.15f) << "1.2 g";

    block.assign(8, 0.5f);
    controls->send(SynthOverdrive::inputSoftSaturation, 0, 0.5f);
    controls->send(SynthOverdrive::inputOverdrive, 0, 0.0f); // drive 1
    controls->send(SynthOverdrive::inputLevel, 0, 0.5f);     // 0.25
    ASSERT_EQ(overdrive->deliverInput(0, block.data(), 8, 44100.0f), Result::ok);
    // A driven value of 0.5 is still on the straight part of the soft curve, and the envelope gain
    // of 0.125 carries over from the block before.
    EXPECT_FLOAT_EQ(block[0], 0.5f * 0.25f * 0.125f);
}

TEST(SynthOverdriveSetUp, AsksTenMillisecondsOfItsSources)
{
    SynthTestRig rig;
    auto* source = rig.scripted(1, 100);
    auto* overdrive = rig.make<SynthOverdrive>();
    ASSERT_EQ(source->connect(0, overdrive, 0), Result::ok);
    ASSERT_TRUE(rig.start(44100.0f, 512));
    // Ten milliseconds at 44100 Hz are 441 samples, and 512 / 441 + 1 is about 2.16.
    EXPECT_EQ(source->lastRequest(0), 2) << "floor(512 / 441 + 1)";
    EXPECT_EQ(overdrive->inputCapacity(0), 100);
    EXPECT_STREQ(overdrive->inputDescriptor(3).name, "Softsat");
}

} // namespace Tessera
