/*
 * Exercises links between three parameters with equal ranges: which links are accepted, how far a
 * slave moves, how cycles end, and what clones and destroyed parameters leave behind. Values start
 * at 0, so the expected numbers follow from the moves made earlier in the same test. The last test
 * repeats the relative link with a logarithmic scaler, to show that differences are taken in the
 * plain unit.
 */
#include "params/LinkedParameter.h"

#include "params/LookupScaledFloat.h"
#include "params/ResFreqScaler.h"
#include "params/TSFLinkObserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace Tessera
{
namespace
{

// Keeps the calls in arrival order, so a test can check the sequence as well as the values.
struct RecordingObserver : TSFLinkObserver
{
    std::vector<std::pair<int, float>> calls;
    void slaveChanged(int index, float normalized) override
    {
        calls.emplace_back(index, normalized);
    }
};

/** Three amount parameters, -100..100, indices 8, 25 and 26. */
class LinkedParameterTest : public ::testing::Test
{
protected:
    LinkedParameter a{8, 0.0f, -100.0f, 100.0f, "LFOAmount", "", "%3.0f"};
    LinkedParameter b{25, 0.0f, -100.0f, 100.0f, "", "", "%3.0f"};
    LinkedParameter c{26, 0.0f, -100.0f, 100.0f, "", "", "%3.0f"};
};

TEST_F(LinkedParameterTest, LinkRefusesNullSelfAndDuplicates)
{
    EXPECT_EQ(a.link(nullptr), Result::generalFailure);
    EXPECT_EQ(a.link(&a), Result::generalFailure);
    EXPECT_EQ(a.link(&b), Result::ok);
    EXPECT_EQ(a.link(&b), Result::generalFailure);
    EXPECT_EQ(a.slaveCount(), 1u);
    EXPECT_TRUE(a.hasSlave(&b));
    EXPECT_TRUE(b.hasMaster(&a));
    EXPECT_FALSE(b.hasSlave(&a));
    EXPECT_EQ(a.unlink(&c), Result::generalFailure);
    EXPECT_EQ(a.unlink(nullptr), Result::generalFailure);
    EXPECT_EQ(a.unlink(&b), Result::ok);
    EXPECT_FALSE(a.hasSlave(&b));
    EXPECT_FALSE(b.hasMaster(&a));
}

TEST_F(LinkedParameterTest, RelativeLinkMovesTheSlaveByTheClampedDifference)
{
    a.setPlain(90.0f);
    b.setPlain(-20.0f);
    ASSERT_EQ(a.link(&b), Result::ok);
    a.setPlain(100.0f);
    EXPECT_EQ(b.getValue(), -10.0f);
    // No movement, so the difference is 0 and the slave stays.
    a.setPlain(100.0f);
    EXPECT_EQ(b.getValue(), -10.0f);
    a.setPlain(60.0f);
    EXPECT_EQ(b.getValue(), -50.0f);
    // Above the maximum: a stores 100 and passes on only the 40 it really moved.
    a.setPlain(150.0f);
    EXPECT_EQ(a.getValue(), 100.0f);
    EXPECT_EQ(b.getValue(), -10.0f);
    // The slave clamps to its own range.
    a.setPlain(-100.0f);
    // The master moves by -200, and -10 - 200 = -210 is held at -100.
    EXPECT_EQ(b.getValue(), -100.0f);
}

TEST_F(LinkedParameterTest, EveryWayOfSettingTheMasterPropagates)
{
    ASSERT_EQ(a.link(&b), Result::ok);
    a.setNormalized(0.75f); // 50
    EXPECT_EQ(b.getValue(), 50.0f);
    EXPECT_TRUE(a.setFromDisplay("60"));
    EXPECT_EQ(b.getValue(), 60.0f);
    a.increment();
    EXPECT_EQ(b.getValue(), 61.0f);
    // From 61 to -10 is a move of -71, which takes the slave from 61 to -10 as well.
    a.setPlainAndGet(-10.0);
    EXPECT_EQ(b.getValue(), -10.0f);
    a.setPlain(NAN);
    EXPECT_EQ(a.getValue(), -10.0f);
    EXPECT_EQ(b.getValue(), -10.0f);
}

TEST_F(LinkedParameterTest, LinksBothWaysChangeTheOtherOnlyOnce)
{
    ASSERT_EQ(a.link(&b), Result::ok);
    ASSERT_EQ(b.link(&a), Result::ok);
    // b passes its own move back to a, whose guard is still set, so a ignores it; without the
    // guard the two would keep calling each other.
    a.setPlain(10.0f);
    EXPECT_EQ(a.getValue(), 10.0f);
    EXPECT_EQ(b.getValue(), 10.0f);
    b.setPlain(15.0f);
    EXPECT_EQ(a.getValue(), 15.0f);
    EXPECT_EQ(b.getValue(), 15.0f);
}

TEST_F(LinkedParameterTest, ChainsPassChangesDownInLinkOrder)
{
    RecordingObserver observer;
    a.setObserver(&observer);
    b.setObserver(&observer);
    ASSERT_EQ(a.link(&b), Result::ok);
    ASSERT_EQ(b.link(&c), Result::ok);
    // Closes the ring. c has no observer, so its attempt to move a is not recorded.
    ASSERT_EQ(c.link(&a), Result::ok);
    a.setPlain(20.0f);
    EXPECT_EQ(b.getValue(), 20.0f);
    EXPECT_EQ(c.getValue(), 20.0f);
    EXPECT_EQ(a.getValue(), 20.0f);
    // b tells of c first (inside b's setPlain), then a tells of b.
    ASSERT_EQ(observer.calls.size(), 2u);
    EXPECT_EQ(observer.calls[0].first, 26);
    // Normalised over -100..100: (20 + 100) / 200 = 0.6.
    EXPECT_FLOAT_EQ(observer.calls[0].second, 0.6f);
    EXPECT_EQ(observer.calls[1].first, 25);
    EXPECT_FLOAT_EQ(observer.calls[1].second, 0.6f);
}

TEST_F(LinkedParameterTest, CopyModeCopiesTheValueAndOptionallyTheName)
{
    b.setPlain(-70.0f);
    ASSERT_EQ(a.link(&b), Result::ok);
    a.setLinkMode(LinkedParameter::copyValue);
    EXPECT_EQ(a.getLinkMode(), 1);
    // A relative link would have given -70 + 30 = -40.
    a.setPlain(30.0f);
    EXPECT_EQ(b.getValue(), 30.0f);
    EXPECT_EQ(b.getName(), "");
    a.setLinkMode(LinkedParameter::copyValue | LinkedParameter::copyName);
    // Changing the mode alone copies nothing; the name travels with the next propagation.
    a.setPlain(35.0f);
    EXPECT_EQ(b.getName(), "LFOAmount");
}

TEST_F(LinkedParameterTest, SwitchesStopPropagation)
{
    ASSERT_EQ(a.link(&b), Result::ok);
    ASSERT_EQ(a.link(&c), Result::ok);
    // The index finds the slave, but the switch belongs to b itself, so it would hold for other
    // masters too.
    EXPECT_TRUE(a.setSlaveLinkEnabled(25, false));
    EXPECT_FALSE(a.setSlaveLinkEnabled(99, false));
    EXPECT_FALSE(b.getLinkEnabled());
    a.setPlain(10.0f);
    EXPECT_EQ(b.getValue(), 0.0f);
    EXPECT_EQ(c.getValue(), 10.0f);

    a.setPropagate(false);
    a.setPlain(20.0f);
    EXPECT_EQ(c.getValue(), 10.0f);
    a.setPropagate(true);
    // Called directly, propagate moves the slaves and leaves a's own value at 20.
    a.propagate(5.0f);
    EXPECT_EQ(c.getValue(), 15.0f);
    EXPECT_EQ(a.getValue(), 20.0f);
}

TEST_F(LinkedParameterTest, ADestroyedParameterLeavesItsLinks)
{
    {
        // The only path from a to b, so its end must also cut b off from a.
        LinkedParameter temporary{30, 0.0f, -100.0f, 100.0f};
        ASSERT_EQ(a.link(&temporary), Result::ok);
        ASSERT_EQ(temporary.link(&b), Result::ok);
    }
    EXPECT_EQ(a.slaveCount(), 0u);
    a.setPlain(10.0f);
    b.setPlain(5.0f);
    EXPECT_EQ(b.getValue(), 5.0f);
}

TEST_F(LinkedParameterTest, CloneStartsUnlinked)
{
    ASSERT_EQ(a.link(&b), Result::ok);
    a.setPlain(40.0f);
    const auto copy = a.clone();
    auto& linked = static_cast<LinkedParameter&>(*copy);
    EXPECT_EQ(typeid(linked), typeid(LinkedParameter));
    EXPECT_EQ(linked.getValue(), 40.0f);
    EXPECT_EQ(linked.slaveCount(), 0u);
    EXPECT_FALSE(b.hasMaster(&linked));
    linked.setPlain(0.0f);
    EXPECT_EQ(b.getValue(), 40.0f);
}

TEST(LinkedParameterPrograms, CutOffDrivesItsInternalTwin)
{
    const auto frequency = std::make_shared<ResFreqScaler>();
    LookupScaledFloat cutoff(11, 1000.0f, 22.0f, 20000.0f, "CutOff", "Hz", "%5.0f");
    LookupScaledFloat twin(27, 1000.0f, 22.0f, 20000.0f, "", "Hz", "%5.0f");
    cutoff.setScaler(frequency);
    twin.setScaler(frequency);
    ASSERT_EQ(cutoff.link(&twin), Result::ok);
    EXPECT_TRUE(cutoff.setFromDisplay("1500"));
    EXPECT_EQ(twin.getValue(), 1500.0f);
    // The scaler gives 21829.5 Hz, clamped to 20000; the stored move of 18500 takes the twin from
    // 1500 to 20000.
    cutoff.setNormalized(1.0f);
    EXPECT_EQ(twin.getValue(), 20000.0f);
}

} // namespace
} // namespace Tessera
