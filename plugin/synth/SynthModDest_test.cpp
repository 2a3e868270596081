/*
 * Checks the two jobs of the input side through real modules and a scripted source: connecting and
 * disconnecting, where both ends must agree, and merging a block's events. The merge tests connect
 * first, then start the rig, then send events and call `mergeInputs`, because the merge list is
 * sized from what the connected sources grant.
 */
#include "synth/SynthModDest.h"

#include "synth/SynthModMultiply.h"
#include "synth/SynthModScale.h"
#include "synth/SynthOverdrive.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

// An event with its position split into offset and input, so that whole lists can be compared with
// `==`.
struct Event
{
    int offset;
    int input;
    float value;
    bool operator==(const Event&) const = default;
};

// A null list gives an empty vector, so this helper cannot tell null from an empty list; tests
// that care compare the pointer.
std::vector<Event> eventsOf(const SynthEventList* list)
{
    std::vector<Event> result;
    if (list)
        for (const SynthEvent& e : *list)
            result.push_back({e.offset(), e.input(), e.value});
    return result;
}

} // namespace

TEST(SynthModConnection, RefusesUndeclaredOutputNullDestinationAndBusyOutput)
{
    SynthTestRig rig;
    auto* source = rig.scripted(1);
    auto* a = rig.make<SynthOverdrive>();
    auto* b = rig.make<SynthOverdrive>();

    EXPECT_EQ(source->connect(1, a, 0), Result::notSupported);
    EXPECT_EQ(source->connect(-1, a, 0), Result::notSupported);
    EXPECT_EQ(source->connect(0, nullptr, 0), Result::nullArgument);
    EXPECT_EQ(source->connect(0, a, 9), Result::notSupported);
    EXPECT_FALSE(source->isOutputConnected(0)) << "a refused connection leaves both sides alone";

    ASSERT_EQ(source->connect(0, a, 1), Result::ok);
    // An output feeds one input at a time, and a busy one is refused with the same code as a null
    // destination.
    EXPECT_EQ(source->connect(0, b, 1), Result::nullArgument);
    EXPECT_TRUE(a->isConnectedTo(1, source, 0));
    EXPECT_FALSE(b->isInputConnected(1));
}

TEST(SynthModConnection, TakenInputIsIgnoredAndTheNewOutputStaysFree)
{
    SynthTestRig rig;
    auto* first = rig.scripted(1);
    auto* second = rig.scripted(1);
    auto* dest = rig.make<SynthOverdrive>();
    ASSERT_EQ(first->connect(0, dest, 0), Result::ok);

    // Ok here means only that nothing went wrong: `acceptConnection` left the input with `first`,
    // so the second output must not record a peer.
    EXPECT_EQ(second->connect(0, dest, 0), Result::ok);
    EXPECT_TRUE(dest->isConnectedTo(0, first, 0));
    EXPECT_FALSE(second->isOutputConnected(0));
}

TEST(SynthModConnection, InputsTakeSourceTypeAndMarkBipolarIntoUnipolar)
{
    SynthTestRig rig;
    auto* bipolar = rig.scripted(2, 4, portBipolar);
    auto* mul = rig.make<SynthModMultiply>();
    // The value input is declared any-type and takes over bipolar, so it carries no flag. The
    // invert input is declared unipolar, keeps that type and is flagged.
    ASSERT_EQ(bipolar->connect(0, mul, SynthModMultiply::inputValue), Result::ok);
    ASSERT_EQ(bipolar->connect(1, mul, SynthModMultiply::inputInvert), Result::ok);

    EXPECT_EQ(mul->inputDescriptor(SynthModMultiply::inputValue).type, portBipolar);
    EXPECT_FALSE(mul->isBipolarIntoUnipolar(SynthModMultiply::inputValue));
    EXPECT_EQ(mul->inputDescriptor(SynthModMultiply::inputInvert).type, portUnipolar);
    EXPECT_TRUE(mul->isBipolarIntoUnipolar(SynthModMultiply::inputInvert));
    EXPECT_STREQ(mul->inputDescriptor(SynthModMultiply::inputInvert).name, "Input Invert");
}

TEST(SynthModConnection, DisconnectAndDropUndoBothSides)
{
    SynthTestRig rig;
    auto* source = rig.scripted(2, 4, portBipolar);
    auto* mul = rig.make<SynthModMultiply>();
    ASSERT_EQ(source->connect(0, mul, 0), Result::ok);
    ASSERT_EQ(source->connect(1, mul, 1), Result::ok);

    // The two directions are tried in turn: `disconnect` starts from the source and must clear the
    // input, `dropConnection` starts from the input and must clear the output.
    EXPECT_EQ(source->disconnect(0), Result::ok);
    EXPECT_FALSE(mul->isInputConnected(0));
    EXPECT_EQ(mul->inputDescriptor(0).type, portAny) << "the declared type comes back";
    EXPECT_EQ(mul->dropConnection(1), Result::ok);
    EXPECT_FALSE(source->isOutputConnected(1));
    EXPECT_EQ(source->connect(0, mul, 0), Result::ok) << "the freed output connects again";
}

// Wires output i of one source to input i for three inputs, so the number passed to `send` is also
// the input index expected in the merged events.
class SynthModMerge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = rig.scripted(3);
        dest = rig.make<SynthOverdrive>();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(source->connect(i, dest, i), Result::ok);
        ASSERT_TRUE(rig.start());
    }

    SynthTestRig rig;
    ScriptedSource* source = nullptr;
    SynthOverdrive* dest = nullptr;
};

TEST_F(SynthModMerge, MergesByOffsetWithLowerInputFirstOnTies)
{
    source->send(0, 5, 0.1f);
    source->send(0, 9, 0.2f);
    source->send(1, 5, 0.3f);
    source->send(2, 0, 0.4f);
    source->send(2, 5, 0.5f);

    // Input 2 leads with offset 0. All three inputs then meet at offset 5 and come out as 0, 1, 2,
    // and input 0 ends with offset 9. Three lists in use take the general merge, not the two-list
    // one.
    const std::vector<Event> expected = {
        {0, 2, 0.4f}, {5, 0, 0.1f}, {5, 1, 0.3f}, {5, 2, 0.5f}, {9, 0, 0.2f}};
    EXPECT_EQ(eventsOf(dest->mergeInputs()), expected);
    EXPECT_EQ(source->pulls(), 3) << "each connected input is pulled exactly once";
}

TEST_F(SynthModMerge, NoEventsOnAnyInputAnswersNull)
{
    // The sources are connected but silent, so null comes from the count of used lists being 0.
    EXPECT_EQ(dest->mergeInputs(), nullptr);
}

TEST(SynthModMergeSingle, OneInputAnswersTheSourceListItself)
{
    SynthTestRig rig;
    auto* source = rig.scripted(1);
    auto* mul = rig.make<SynthModMultiply>(); // three inputs: merges
    auto* scale = rig.make<SynthModScale>();  // one input: passes the list through
    ASSERT_EQ(source->connect(0, scale, 0), Result::ok);
    ASSERT_EQ(scale->connect(0, mul, 0), Result::ok);
    ASSERT_TRUE(rig.start());

    source->send(0, 3, 0.25f);
    const SynthEventList* merged = scale->mergeInputs();
    ASSERT_NE(merged, nullptr);
    source->send(0, 3, 0.25f);
    // The pointers are compared, not the contents: a merged copy could hold equal events and still
    // fail here.
    EXPECT_EQ(scale->mergeInputs(), merged) << "no copy for a single input";
    EXPECT_EQ(eventsOf(merged), (std::vector<Event>{{3, 0, 0.25f}}));
}

TEST(SynthModMergeSingle, UnconnectedInputsAnswerNull)
{
    SynthTestRig rig;
    auto* dest = rig.make<SynthOverdrive>();
    ASSERT_TRUE(rig.start());
    // With no peers there is nothing to pull, so the answer keeps its defaults, a null list and
    // input -1.
    EXPECT_EQ(dest->mergeInputs(), nullptr);
}

} // namespace Tessera
