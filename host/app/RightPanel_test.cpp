/*
 * Checks RightPanel from outside, by the names, visibility and bounds of its child components.
 * Page codes are posted as messages and then dispatched, so the path through handleMessage is
 * covered too.
 */
#include "app/RightPanel.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{

class NullListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message&) override {}
};

class RightPanelTest : public testing::Test
{
protected:
    // The x offset of 100 makes the panel's own bounds differ from its local bounds, which the
    // pages must use.
    RightPanelTest() { panel.setBounds(100, 0, 750, 800); }

    std::vector<juce::String> visiblePages()
    {
        std::vector<juce::String> names;
        for (auto* child : panel.getChildren())
            if (child->isVisible())
                names.push_back(child->getName());
        return names;
    }

    // Declared before panel, which is constructed with a reference to it.
    NullListener notices;
    RightPanel panel{notices};
};

} // namespace

TEST_F(RightPanelTest, StartsWithOnlyTheEnginePageVisibleAndEveryPageFillingThePanel)
{
    EXPECT_EQ(panel.getNumChildComponents(), 5);
    EXPECT_EQ(visiblePages(), std::vector<juce::String>{"VSTHostPanel"});
    for (auto* child : panel.getChildren())
        EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 0, 750, 800));
}

TEST_F(RightPanelTest, PostedPageMessagesShowExactlyTheirPage)
{
    // 6 comes after other pages because its page is visible at the start; the repeated 30 checks
    // that asking for the current page keeps it shown.
    const std::pair<int, const char*> table[] = {
        {4, "RecordStudioPanel"}, {5, "AssistSoundPanel"}, {7, "NewsPanel"},
        {30, "DownloadPanel"},    {6, "VSTHostPanel"},     {30, "DownloadPanel"},
        {30, "DownloadPanel"},
    };
    for (const auto& [code, page] : table)
    {
        SCOPED_TRACE(code);
        panel.postMessage(new MyMessage(code));
        sonaro::test::dispatchPendingMessages();
        EXPECT_EQ(visiblePages(), std::vector<juce::String>{page});
    }
}

TEST_F(RightPanelTest, OtherCodesAndOtherMessagesLeaveThePageAsItIs)
{
    // Moves off the start page, so a wrong switch to code 6's page would be noticed.
    panel.postMessage(new MyMessage(5));
    // 6 + 0x10000 would pass for 6 if cut to 16 bits.
    for (int code : {0, 3, 8, 29, 31, 35, 99, -6, 6 + 0x10000})
        panel.postMessage(new MyMessage(code, 6));
    panel.postMessage(new juce::Message());
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(visiblePages(), std::vector<juce::String>{"AssistSoundPanel"});
}
