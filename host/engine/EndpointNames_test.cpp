/*
 * Checks the four name tests against a table of friendly names, then some of them against near
 * misses that must not match. A row gives the expected answer of each test, as the answers are
 * partly independent.
 */
#include "engine/EndpointNames.h"

#include <gtest/gtest.h>

using sonaro::EndpointNames;

TEST(EndpointNames, TellTheVirtualCardsEndpointsApartIgnoringCase)
{
    struct Case
    {
        const char* name;
        bool card, listenOnly, secondary, main;
    };
    // Only main follows from the others: it is card without secondary. "Realtek Digital Output" is
    // secondary yet not of the card, so main is false.
    const Case cases[] = {
        {"Sonaro虚拟设备 (SNVAD)", true, false, false, true},
        {"扬声器 (SONARO虚拟设备)", true, false, false, true},
        {"sonaro虚拟设备 麦克风", true, false, false, true},
        {"只听不混音设备 (Sonaro虚拟设备)", true, true, false, true},
        {"Sonaro虚拟设备 Digital Output", true, false, true, false},
        {"SONARO虚拟设备 MIDI", true, false, true, false},
        {"Speakers (Realtek)", false, false, false, false},
        {"Realtek Digital Output", false, false, true, false},
        {"只听不混音设备", false, true, false, false},
        {"Sonaro 虚拟设备", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EndpointNames::isVirtualCard(c.name), c.card);
        EXPECT_EQ(EndpointNames::isListenOnly(c.name), c.listenOnly);
        EXPECT_EQ(EndpointNames::isSecondary(c.name), c.secondary);
        EXPECT_EQ(EndpointNames::isMainEndpoint(c.name), c.main);
    }
}

TEST(EndpointNames, CaseFoldingLeavesOtherCharactersAlone)
{
    // "Ｓｏｎａｒｏ" in full-width letters is another name, and bytes of other
    // characters never fold into ASCII letters.
    EXPECT_FALSE(EndpointNames::isVirtualCard("Ｓｏｎａｒｏ虚拟设备"));
    EXPECT_FALSE(EndpointNames::isVirtualCard("Sonaro虚拟设"));
    // "Í" is two non-ASCII bytes in UTF-8, so "midi" is not found.
    EXPECT_FALSE(EndpointNames::isSecondary("MÍDI"));
}
