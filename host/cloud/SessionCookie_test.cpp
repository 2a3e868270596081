/*
 * Checks the cookie store through its static functions: a pair reads back, a refused one leaves
 * the former in place, and a reader beside a writer sees matching halves. The store is shared by
 * the whole process, so each test first sets a cookie of its own.
 */
#include "cloud/SessionCookie.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(SessionCookie, HoldsNameAndValueTogether)
{
    ASSERT_TRUE(SessionCookie::setSessionCookie("beegosessionID", "abc123"));
    EXPECT_EQ(SessionCookie::sessionCookieName(), "beegosessionID");
    EXPECT_EQ(SessionCookie::sessionCookieValue(), "abc123");
    const auto both = SessionCookie::get();
    EXPECT_EQ(both.name, "beegosessionID");
    EXPECT_EQ(both.value, "abc123");
}

TEST(SessionCookie, RefusesWhatDoesNotFitAndKeepsTheOldCookie)
{
    ASSERT_TRUE(SessionCookie::setSessionCookie("n", "v"));
    EXPECT_TRUE(SessionCookie::setSessionCookie("n", juce::String::repeatedString("x", 255)));
    // U+1F3B5 takes two UTF-16 units: 128 of them are 256 units.
    const juce::String pair = juce::String::charToString(juce::juce_wchar(0x1F3B5));
    EXPECT_TRUE(SessionCookie::setSessionCookie("n", juce::String::repeatedString(pair, 127)));
    EXPECT_FALSE(SessionCookie::setSessionCookie("n", juce::String::repeatedString(pair, 128)));
    EXPECT_FALSE(SessionCookie::setSessionCookie(juce::String::repeatedString("x", 256), "v"));
    EXPECT_FALSE(SessionCookie::setSessionCookie("n", "a\r\nX-Injected: 1"));
    // The last accepted value was the 127 pairs, 254 units; the three refused calls must not have
    // touched it.
    EXPECT_EQ(SessionCookie::sessionCookieValue(), juce::String::repeatedString(pair, 127));
}

TEST(SessionCookie, ReadersNeverSeeHalfAnUpdate)
{
    // The reader may run before the writer's first update, so it needs a matching pair from the
    // start.
    ASSERT_TRUE(SessionCookie::setSessionCookie("n0", "v0"));
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                SessionCookie::setSessionCookie("n" + juce::String(i), "v" + juce::String(i));
            done = true;
        });
    while (!done)
    {
        const auto c = SessionCookie::get();
        // Both halves carry the same number, so a mix such as n7 with v8 compares "7" with "8".
        ASSERT_EQ(c.name.substring(1), c.value.substring(1));
    }
    writer.join();
}
