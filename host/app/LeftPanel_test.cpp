/*
 * Drives the strip with generated one-colour pictures and reads back which picture each button
 * shows and which page codes arrive. The fixture writes the pictures, builds the panel on them and
 * connects one recorder as page listener and another as main listener, so a message sent to the
 * wrong one is noticed. Clicks and page messages are both asynchronous, so the tests dispatch
 * pending messages before they look at the result.
 */
#include "app/LeftPanel.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"
#include "settings/testing/TestImages.h"

#include <gtest/gtest.h>

namespace
{

class RecordingListener : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        // Messages of other types are ignored; only the codes are kept, in order of arrival.
        if (auto* m = dynamic_cast<const MyMessage*>(&message))
            codes.push_back(m->code);
    }
    std::vector<int> codes;
};

// In button order, and these are file names: the third differs from its button's name,
// record-studio.
const char* const pictureStems[] = {"yunjijia", "hecaisheng", "record-studio-left-icon",
                                    "jiaocheng", "xiazaixiang"};

// Button i: coloured picture (i+1)*20 red, grey picture (i+1)*20 green, so every picture
// is told apart by one pixel.
juce::Colour colouredFor(int i)
{
    // For i from 0 to 4 this gives 20 to 100; starting at i + 1 keeps button 0 from being black in
    // both its pictures.
    return juce::Colour::fromRGB(juce::uint8((i + 1) * 20), 0, 0);
}
juce::Colour greyFor(int i)
{
    return juce::Colour::fromRGB(0, juce::uint8((i + 1) * 20), 0);
}

class LeftPanelTest : public testing::Test
{
protected:
    LeftPanelTest()
    {
        for (int i = 0; i < 5; ++i)
        {
            const juce::String stem(pictureStems[i]);
            sonaro::test::writeSolidPng(images.folder.getChildFile(stem + ".png"), colouredFor(i),
                                        100, 50);
            sonaro::test::writeSolidPng(images.folder.getChildFile(stem + "-grey.png"), greyFor(i),
                                        100, 50);
        }
        // Only after the pictures are written, because the constructor reads them at once.
        panel = std::make_unique<LeftPanel>(images.folder, mainListener);
        panel->setPageListener(&pages);
        panel->setBounds(0, 0, 100, 800);
    }

    juce::Colour shownColour(int button)
    {
        // The solid pictures are 100 by 50, so any pixel inside would do.
        return panel->getButton(button).getNormalImage().getPixelAt(10, 10);
    }

    void expectOnlyColoured(int selected)
    {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shownColour(i), i == selected ? colouredFor(i) : greyFor(i))
                << "button " << i;
        EXPECT_EQ(panel->getSelectedButton(), selected);
    }

    sonaro::test::TempFolder images;
    RecordingListener mainListener;
    RecordingListener pages;
    // Declared last and so destroyed first, while the listeners it refers to still exist.
    std::unique_ptr<LeftPanel> panel;
};

} // namespace

TEST_F(LeftPanelTest, PortraitThenFiveButtonsOf100By50TopToBottom)
{
    EXPECT_EQ(panel->getPortrait().getBounds(), juce::Rectangle<int>(0, 0, 100, 50));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel->getButton(i).getBounds(), juce::Rectangle<int>(0, 50 * (i + 1), 100, 50));
}

TEST_F(LeftPanelTest, StartsWithTheCloudRackColouredAndNoMessage)
{
    expectOnlyColoured(0);
    // Dispatching first makes the check meaningful: a message posted during construction would
    // otherwise still sit in the queue.
    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(pages.codes.empty());
}

TEST_F(LeftPanelTest, AClickColoursItsButtonGreysTheOthersAndPostsItsPageMessage)
{
    // Pairs of button index and expected page code. The repeated last pair shows that a click on
    // the button already selected posts again.
    const std::pair<int, int> clicks[] = {{1, 5}, {2, 4}, {3, 7}, {4, 30}, {0, 6}, {0, 6}};
    std::vector<int> expectedCodes;
    for (const auto& [button, code] : clicks)
    {
        SCOPED_TRACE(button);
        panel->getButton(button).triggerClick();
        sonaro::test::dispatchPendingMessages();
        expectedCodes.push_back(code);
        // Compares the whole history, so a doubled or late message fails as well as a wrong one.
        EXPECT_EQ(pages.codes, expectedCodes);
        expectOnlyColoured(button);
    }
    EXPECT_TRUE(mainListener.codes.empty());
}

TEST_F(LeftPanelTest, LoginStateReachesThePortrait)
{
    panel->setLoggedIn(true);
    EXPECT_TRUE(panel->getPortrait().isLoggedIn());
    panel->setLoggedIn(false);
    EXPECT_FALSE(panel->getPortrait().isLoggedIn());
}

// The folder holds no pictures, so the images are invalid, yet the click must still post the
// download box's code 30.
TEST(LeftPanel, MissingPicturesStillGiveWorkingButtons)
{
    sonaro::test::TempFolder empty;
    RecordingListener mainListener, pages;
    LeftPanel panel(empty.folder, mainListener);
    panel.setPageListener(&pages);
    panel.setBounds(0, 0, 100, 800);
    panel.getButton(4).triggerClick();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(pages.codes, std::vector<int>{30});
    EXPECT_FALSE(panel.getButton(4).getNormalImage().isValid());
}
