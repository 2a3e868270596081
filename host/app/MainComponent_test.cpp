/*
 * Tests the strip and the page area together inside a real main component: their layout, the way
 * from a strip click to the visible page, and the notice bubble. Clicks and posted messages take
 * effect only once the message queue has been dispatched.
 */
#include "app/MainComponent.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"
#include "settings/testing/TestImages.h"

#include <gtest/gtest.h>

namespace
{

class MainComponentTest : public testing::Test
{
protected:
    sonaro::test::TempFolder images;
    // Declared after the folder, whose path it needs while it is being built.
    MainComponent main{images.folder};
};

} // namespace

TEST_F(MainComponentTest, Is850By800WithA100PixelStripBesideThePages)
{
    EXPECT_EQ(main.getWidth(), 850);
    EXPECT_EQ(main.getHeight(), 800);
    EXPECT_EQ(main.getLeftPanel().getBounds(), juce::Rectangle<int>(0, 0, 100, 800));
    EXPECT_EQ(main.getRightPanel().getBounds(), juce::Rectangle<int>(100, 0, 750, 800));
    // The strip keeps its 100 pixels and the pages take the rest: 1000 - 100 = 900.
    main.setSize(1000, 600);
    EXPECT_EQ(main.getRightPanel().getBounds(), juce::Rectangle<int>(100, 0, 900, 600));
}

TEST_F(MainComponentTest, StripClicksSwitchThePages)
{
    // Button 3 posts code 7, which the right panel answers by showing the news page.
    main.getLeftPanel().getButton(3).triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(main.getRightPanel().getNewsPanel().isVisible());
    EXPECT_FALSE(main.getRightPanel().getVSTHostPanel().isVisible());
}

TEST_F(MainComponentTest, NoticeShowsTheBubbleBesideTheDownloadButtonAndOtherCodesDoNot)
{
    auto& bubble = main.getLeftPanel().getBubble();
    // Codes that the main component must ignore, even with a text attached; 5 is also a page code
    // of the strip.
    for (int code : {29, 31, 36, 5})
        main.postMessage(new MyMessage(code, 1, "x"));
    sonaro::test::dispatchPendingMessages();
    EXPECT_FALSE(bubble.isVisible());

    main.postMessage(new MyMessage(35, 0, juce::String::fromUTF8("新增下载:鼓掌")));
    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(bubble.isVisible());
    // The bubble stands in the main component, right of the strip, not cut off by it.
    EXPECT_EQ(bubble.getParentComponent(), &main);
    // Allows the bubble to overlap the strip's right edge by up to 10 pixels.
    EXPECT_GE(bubble.getX(), 100 - 10);
    EXPECT_TRUE(main.getLocalBounds().contains(bubble.getBounds()));
}
