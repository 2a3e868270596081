/*
 * Walks one notice through two engine runs, each with a single message.
 */
#include "engine/EffectFaultNotice.h"

#include <gtest/gtest.h>

namespace
{
using sonaro::EffectFaultNotice;

TEST(EffectFaultNotice, TellsOnceARunUntilTheEngineStartsAgain)
{
    EffectFaultNotice notice;
    EXPECT_EQ(notice.poll(0), "");
    EXPECT_EQ(notice.poll(128), EffectFaultNotice::text());
    EXPECT_EQ(notice.poll(64), "") << "told once";
    EXPECT_EQ(notice.poll(0), "");
    notice.engineStarted();
    // A zero count must not use up the new run's message.
    EXPECT_EQ(notice.poll(0), "");
    EXPECT_EQ(notice.poll(1), EffectFaultNotice::text());
    EXPECT_TRUE(EffectFaultNotice::text().contains(juce::String::fromUTF8("静音")));
}

} // namespace
