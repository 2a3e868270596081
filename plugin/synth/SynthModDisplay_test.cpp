/*
 * Checks the readout's two products, the thinned event list on its output and the recorded
 * history, using blocks fed by a scripted source. Each block starts with `rig.blockStart`, then
 * events are sent, then one of `getEvents`, `advanceHistory` or `skipHistory` takes them. The
 * newest sample sits at index `historyLength - 1` from `historyStart`, so the tests count back
 * from there.
 */
#include "synth/SynthModDisplay.h"

#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

class SynthModDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = rig.scripted(1, 64, portBipolar);
        display = rig.make<SynthModDisplay>();
        ASSERT_EQ(source->connect(0, display, 0), Result::ok);
        ASSERT_TRUE(rig.start(44100.0f, 8));
    }

    SynthTestRig rig;
    ScriptedSource* source = nullptr;
    SynthModDisplay* display = nullptr;
};

// At offset 0 the later 0.2 replaces 0.1, the 0.2 at offset 3 changes nothing and is dropped, and
// 0.3 at offset 5 passes, which leaves two events.
TEST_F(SynthModDisplayTest, PassesOnlyChangesOncePerOffset)
{
    rig.blockStart(8);
    source->send(0, 0, 0.1f);
    source->send(0, 0, 0.2f);
    source->send(0, 3, 0.2f);
    source->send(0, 5, 0.3f);
    const SynthEventList* out = display->getEvents(0);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 2);
    EXPECT_EQ(out->events()[0].offset(), 0);
    EXPECT_FLOAT_EQ(out->events()[0].value, 0.2f);
    EXPECT_EQ(out->events()[1].offset(), 5);
}

TEST_F(SynthModDisplayTest, SkippedBlocksLeaveTheRingAndResumeAtTheCurrentValue)
{
    rig.blockStart(8);
    source->send(0, 3, 0.25f);
    display->skipHistory();
    // A second skipped block without events must leave the held 0.25 alone.
    rig.blockStart(8);
    display->skipHistory();
    // The ring starts as zeros and skipping writes nothing, so its newest entry is still 0
    // although the held value is 0.25.
    const float* before = display->historyStart();
    EXPECT_EQ(before[SynthModDisplay::historyLength - 1], 0.0f);

    // Recording again: the value the input has held since the skipped block.
    rig.blockStart(8);
    display->advanceHistory(8);
    const float* newest = display->historyStart() + SynthModDisplay::historyLength - 8;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(newest[i], 0.25f) << "sample " << i;
}

// The first two samples are 0 because the held value starts there. Offset 2 then gives 0.5 for
// four samples, and -0.5 from offset 6 lasts through the second block.
TEST_F(SynthModDisplayTest, HistoryHoldsValuesSampleBySampleInTimeOrder)
{
    rig.blockStart(8);
    source->send(0, 2, 0.5f);
    source->send(0, 6, -0.5f);
    display->advanceHistory(8);
    rig.blockStart(8);
    display->advanceHistory(8); // no events: the last value is held

    const float* history = display->historyStart();
    const float* newest = history + SynthModDisplay::historyLength - 16;
    const float expected[16] = {0,     0,     0.5f,  0.5f,  0.5f,  0.5f,  -0.5f, -0.5f,
                                -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(newest[i], expected[i]) << "sample " << i;
}

TEST_F(SynthModDisplayTest, WindowStaysContiguousAcrossTheWrap)
{
    // 88200 = 11025 blocks of 8: run past the end of the ring with a ramp of block values.
    const int blocks = SynthModDisplay::historyLength / 8 + 3;
    for (int b = 0; b < blocks; ++b)
    {
        rig.blockStart(8);
        source->send(0, 0, float(b));
        display->advanceHistory(8);
    }
    // 11028 blocks were written and the window spans 11025, so blocks 0 to 2 have been
    // overwritten: `history[0]` is 3, `history[8]` is 4, and the last block reads 11027.
    const float* history = display->historyStart();
    for (int i = 0; i < SynthModDisplay::historyLength; i += 8)
        EXPECT_FLOAT_EQ(history[i], float(blocks - SynthModDisplay::historyLength / 8 + i / 8))
            << "at " << i;
}

TEST(SynthModDisplayWrap, BlocksThatStraddleTheRingEndKeepBothCopiesInStep)
{
    // Blocks of 500 do not divide the ring, so some block runs over its end mid-block.
    constexpr int block = 500;
    SynthTestRig rig;
    ScriptedSource* source = rig.scripted(1, 4, portBipolar);
    auto* display = rig.make<SynthModDisplay>();
    ASSERT_EQ(source->connect(0, display, 0), Result::ok);
    ASSERT_TRUE(rig.start(44100.0f, block));

    // The first and last samples of a block and one between them. The ring ends 200 samples into
    // block 176 (88200 - 88000), so the value sent at 137 is held across the wrap.
    const int offsets[] = {0, 137, 499};
    const int blocks = SynthModDisplay::historyLength / block + 2;
    std::vector<float> expected; // the held value of every sample, worked out here
    for (int b = 0; b < blocks; ++b)
    {
        rig.blockStart(block);
        std::size_t k = 0;
        for (int i = 0; i < block; ++i)
        {
            // `k` counts the events sent so far in this block. Offset 0 is in the list, so `k` is
            // at least 1 when `k - 1` is used below.
            if (k < std::size(offsets) && offsets[k] == i)
                source->send(0, i, float(b) + 0.001f * float(k++));
            expected.push_back(float(b) + 0.001f * float(k - 1));
        }
        display->advanceHistory(block);
    }
    const float* history = display->historyStart();
    // 178 blocks make 89000 samples, so the window begins at sample 800 of the expected values.
    const std::size_t first = expected.size() - SynthModDisplay::historyLength;
    for (int i = 0; i < SynthModDisplay::historyLength; ++i)
        ASSERT_EQ(history[i], expected[first + std::size_t(i)]) << "at " << i;
}

} // namespace Tessera
