/*
 * Sends scripted events through the scaler, first with its default settings and then after
 * setScaling, and compares values and offsets.
 */
#include "synth/SynthModScale.h"

#include "synth/SynthModDisplay.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

namespace Tessera
{
using testing::SynthTestRig;

TEST(SynthModScale, MapsEveryEventAtItsOffset)
{
    SynthTestRig rig;
    auto* source = rig.scripted(1, 8, portBipolar);
    auto* scale = rig.make<SynthModScale>();
    ASSERT_EQ(source->connect(0, scale, 0), Result::ok);
    ASSERT_EQ(scale->connect(0, rig.make<SynthModDisplay>(), 0), Result::ok);
    ASSERT_TRUE(rig.start());

    // Both events share offset 1 and must stay separate; the defaults, offset 0, factor 1 and
    // limits -1 to 1, leave their values alone.
    source->send(0, 1, 0.9f);
    source->send(0, 1, -0.2f);
    const SynthEventList* defaults = scale->getEvents(0);
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(defaults->count, 2) << "no coalescing";
    EXPECT_FLOAT_EQ(defaults->events()[0].value, 0.9f);
    EXPECT_FLOAT_EQ(defaults->events()[1].value, -0.2f);

    // Set while the network is running: the next pull uses it. 0.25 gives (0.25 + 0.5) x 2 = 1.5,
    // inside the limits.
    scale->setScaling(0.5f, 2.0f, 0.0f, 2.5f);
    source->send(0, 0, 0.9f);  // 2.8 -> 2.5
    source->send(0, 5, -1.0f); // -1.0 -> 0
    source->send(0, 6, 0.25f); // 1.5
    const SynthEventList* scaled = scale->getEvents(0);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->count, 3);
    EXPECT_FLOAT_EQ(scaled->events()[0].value, 2.5f);
    EXPECT_FLOAT_EQ(scaled->events()[1].value, 0.0f);
    EXPECT_EQ(scaled->events()[2].offset(), 6);
    EXPECT_FLOAT_EQ(scaled->events()[2].value, 1.5f);
}

} // namespace Tessera
