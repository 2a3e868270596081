/*
 * Feeds the adder from scripted sources and checks its sums, clamping, inversion and output type.
 * Values are sent first and then pulled with getEvents, which also carries term state from one
 * call to the next. Type checks depend on the order of connection: term sources are linked before
 * the adder's output, because that is when an unclamped output takes its type.
 */
#include "synth/SynthModAdd.h"

#include "synth/SynthModDisplay.h"
#include "synth/testing/SynthTestRig.h"

#include <gtest/gtest.h>

namespace Tessera
{
using testing::ScriptedSource;
using testing::SynthTestRig;

namespace
{

struct AdderCase
{
    int clampMode;
    float term0;
    float term1;
    float expected;
};

class SynthModAddClamp : public ::testing::TestWithParam<AdderCase>
{
};

} // namespace

TEST_P(SynthModAddClamp, SumsTermsAndClampsByMode)
{
    const AdderCase c = GetParam();
    SynthTestRig rig;
    auto* terms = rig.scripted(2, 4, portBipolar);
    auto* add = rig.make<SynthModAdd>();
    auto* sink = rig.make<SynthModDisplay>();
    add->setUp(2, c.clampMode);
    ASSERT_EQ(terms->connect(0, add, 0), Result::ok);
    // Term 1 takes its value at input 2; the odd inputs are the invert switches and stay
    // unconnected here.
    ASSERT_EQ(terms->connect(1, add, 2), Result::ok);
    ASSERT_EQ(add->connect(0, sink, 0), Result::ok);
    ASSERT_TRUE(rig.start());

    // Both terms arrive at offset 3, so a single total must come out, with no partial sum of term
    // 0 alone.
    terms->send(0, 3, c.term0);
    terms->send(1, 3, c.term1);
    const SynthEventList* out = add->getEvents(0);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 1) << "one value per offset";
    EXPECT_EQ(out->events()[0].offset(), 3);
    EXPECT_FLOAT_EQ(out->events()[0].value, c.expected);
}

// Mode 3 limits to -1..1 and mode 1 to 0..1, so -0.3 + 0.1 becomes 0. Mode 2 lacks the clamp bit
// and lets 0.8 + 0.7 = 1.5 through.
INSTANTIATE_TEST_SUITE_P(
    Modes, SynthModAddClamp,
    ::testing::Values(AdderCase{3, 0.8f, 0.7f, 1.0f}, AdderCase{3, -0.8f, -0.7f, -1.0f},
                      AdderCase{1, -0.3f, 0.1f, 0.0f}, AdderCase{1, 0.8f, 0.7f, 1.0f},
                      AdderCase{2, 0.8f, 0.7f, 1.5f}, AdderCase{0, -0.3f, 0.1f, -0.2f}));

TEST(SynthModAdd, InvertedTermIsNegatedForBipolarSourceAndComplementedOtherwise)
{
    SynthTestRig rig;
    auto* bipolar = rig.scripted(1, 4, portBipolar);
    auto* unipolar = rig.scripted(1, 4, portUnipolar);
    auto* invert = rig.scripted(2, 4, portUnipolar);
    auto* add = rig.make<SynthModAdd>();
    add->setUp(2, 0);
    ASSERT_EQ(bipolar->connect(0, add, 0), Result::ok);
    ASSERT_EQ(unipolar->connect(0, add, 2), Result::ok);
    ASSERT_EQ(invert->connect(0, add, 1), Result::ok);
    ASSERT_EQ(invert->connect(1, add, 3), Result::ok);
    ASSERT_TRUE(rig.start());

    // The switches come at offset 0, ahead of the values at offset 1, so both values are stored
    // inverted. A switch value of exactly 0.5 already counts as on.
    invert->send(0, 0, 1.0f);
    invert->send(1, 0, 0.5f);
    bipolar->send(0, 1, 0.4f);   // -> -0.4
    unipolar->send(0, 1, 0.25f); // -> 0.75
    const SynthEventList* out = add->getEvents(0);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 2);
    EXPECT_FLOAT_EQ(out->events()[1].value, 0.35f);

    invert->send(0, 0, 0.49f); // switch term 0 back; its value is set by the next event
    bipolar->send(0, 2, 0.4f);
    out = add->getEvents(0);
    ASSERT_NE(out, nullptr);
    // Term 0 is now plain 0.4, while term 1 got no new event and keeps 0.75 from the previous
    // call: 1.15 in all.
    EXPECT_FLOAT_EQ(out->events()[out->count - 1].value, 1.15f);
}

TEST(SynthModAdd, OutputTypeFollowsClampModeOrTermTypes)
{
    SynthTestRig rig;
    auto* clampedBipolar = rig.make<SynthModAdd>();
    clampedBipolar->setUp(1, 3);
    EXPECT_EQ(clampedBipolar->outputDescriptor(0).type, portBipolar);
    auto* clampedUnipolar = rig.make<SynthModAdd>();
    clampedUnipolar->setUp(1, 1);
    EXPECT_EQ(clampedUnipolar->outputDescriptor(0).type, portUnipolar);

    auto* unipolarTerms = rig.make<SynthModAdd>();
    unipolarTerms->setUp(2, 2);
    // Without the clamp bit the type stays open until the output is connected.
    EXPECT_EQ(unipolarTerms->outputDescriptor(0).type, portAny);
    auto* uni = rig.scripted(1, 4, portUnipolar);
    ASSERT_EQ(uni->connect(0, unipolarTerms, 0), Result::ok);
    ASSERT_EQ(unipolarTerms->connect(0, rig.make<SynthModDisplay>(), 0), Result::ok);
    EXPECT_EQ(unipolarTerms->outputDescriptor(0).type, portUnipolar);

    auto* mixedTerms = rig.make<SynthModAdd>();
    mixedTerms->setUp(2, 0);
    // The source has a single output, so it is released from the first adder before being linked
    // to this one.
    ASSERT_EQ(uni->disconnect(0), Result::ok);
    ASSERT_EQ(uni->connect(0, mixedTerms, 0), Result::ok);
    ASSERT_EQ(rig.scripted(1, 4, portBipolar)->connect(0, mixedTerms, 2), Result::ok);
    ASSERT_EQ(mixedTerms->connect(0, rig.make<SynthModDisplay>(), 0), Result::ok);
    EXPECT_EQ(mixedTerms->outputDescriptor(0).type, portBipolar);
    // Input 3 is 2 * 1 + 1, the invert switch of term 1.
    EXPECT_STREQ(mixedTerms->inputDescriptor(3).name, "Invert 1");
}

} // namespace Tessera
