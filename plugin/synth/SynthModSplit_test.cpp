/*
 * Runs a splitter between one scripted source and two unlike destinations, and checks the
 * negotiated capacities, the passed-on type and the number of pulls.
 */
#include "synth/SynthModSplit.h"

#include "synth/SynthModDisplay.h"
#include "synth/SynthOverdrive.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

namespace Tessera
{
using testing::SynthTestRig;

TEST(SynthModSplit, PullsOncePerBlockAndAnswersTheSameListOnEveryOutput)
{
    SynthTestRig rig;
    auto* source = rig.scripted(1, 64, portBipolar);
    auto* split = rig.make<SynthModSplit>();
    split->setUp(2);
    auto* overdrive = rig.make<SynthOverdrive>(); // asks 10 ms: 2 events per block
    auto* display = rig.make<SynthModDisplay>();  // asks a whole block
    // The source comes first, since an output of the splitter copies the input's type when it is
    // itself connected.
    ASSERT_EQ(source->connect(0, split, 0), Result::ok);
    ASSERT_EQ(split->connect(0, overdrive, 0), Result::ok);
    ASSERT_EQ(split->connect(1, display, 0), Result::ok);
    ASSERT_TRUE(rig.start());

    EXPECT_EQ(source->lastRequest(0), 512) << "the largest request of its outputs";
    // Both outputs get the 64 the source grants, although one asked for 2 and the other for 512.
    EXPECT_EQ(split->outputCapacity(0), 64);
    EXPECT_EQ(split->outputCapacity(1), 64);
    EXPECT_EQ(split->outputDescriptor(1).type, portBipolar);
    EXPECT_STREQ(split->outputDescriptor(1).name, "Output 1");

    rig.blockStart(512);
    source->send(0, 2, 0.5f);
    const SynthEventList* first = split->getEvents(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(split->getEvents(1), first);
    EXPECT_EQ(source->pulls(), 1);

    // Nothing is sent now, so a fresh pull must replace the old list with null.
    rig.blockStart(512);
    EXPECT_EQ(split->getEvents(1), nullptr);
    EXPECT_EQ(source->pulls(), 2);
}

} // namespace Tessera
