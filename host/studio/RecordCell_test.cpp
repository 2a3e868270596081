/*
 * Checks where the panel places its slots, which files they use, and how a slot behaves when fresh
 * or without an input device. The fixture gives each test a temporary folder of its own, deleted
 * afterwards, and prompts that collect messages instead of opening windows.
 */
#include "studio/RecordCell.h"
#include "studio/RecordStudioPanel.h"

#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
using sonaro::RecordCell;

/** Prompts that note what they were asked and choose a fixed save target. */
class RecordingPrompts : public sonaro::StudioPrompts
{
public:
    void showMessage(juce::MessageBoxIconType, const juce::String& text) override
    {
        messages.add(text);
    }
    // Answers within the call itself, so a save would be finished when it returns.
    void chooseSaveTarget(std::function<void(const juce::File&)> chosen) override
    {
        chosen(target);
    }

    juce::StringArray messages;
    juce::File target;
};

class RecordCellTest : public testing::Test
{
protected:
    // Runs before a test builds its cell, so the variable is in place when a device is first
    // looked for. It stays set for the rest of the process.
    RecordCellTest()
    {
        root.createDirectory();
        // No sound server answers here: the studio finds no input or output device.
        ::setenv("PULSE_SERVER", root.getChildFile("no-server").getFullPathName().toRawUTF8(), 1);
    }
    ~RecordCellTest() override { root.deleteRecursively(); }

    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("sonaro-cell-test-" + juce::Uuid().toString(), "");
    // Only a path: a test that needs the folder creates it.
    juce::File wav = root.getChildFile("wav");
    RecordingPrompts prompts;
};

TEST_F(RecordCellTest, TheStudioPlacesThreeSlotsForTheirOwnTakes)
{
    RecordStudioPanel panel(wav, root, prompts);
    panel.setBounds(0, 0, 750, 800);
    for (int i = 0; i < 3; ++i)
    {
        auto& cell = panel.getCell(i);
        EXPECT_EQ(cell.getNumber(), i + 1);
        // Rows start every 220 pixels and are 200 high, which leaves a gap of 20.
        EXPECT_EQ(cell.getBounds(), juce::Rectangle<int>(0, 220 * i, 750, 200));
        EXPECT_EQ(cell.getTake().getFile(), wav.getChildFile("rec" + juce::String(i + 1) + ".flac"));
        EXPECT_EQ(cell.getRecordButton().getBounds(), juce::Rectangle<int>(0, 0, 40, 40));
        EXPECT_EQ(cell.getPlayButton().getBounds(), juce::Rectangle<int>(0, 50, 40, 40));
        EXPECT_EQ(cell.getSaveButton().getBounds(), juce::Rectangle<int>(0, 100, 40, 40));
        // The buttons' column takes 40 of the 750 pixels, leaving 710.
        EXPECT_EQ(cell.getTakeView().getBounds(), juce::Rectangle<int>(40, 0, 710, 200));
    }
}

TEST_F(RecordCellTest, AFreshSlotCanOnlyRecordEvenWithATakeOnDisk)
{
    ASSERT_TRUE(wav.createDirectory());
    // Plain text will do, since a new slot does not load the file.
    ASSERT_TRUE(wav.getChildFile("rec1.flac").replaceWithText("an earlier run's take"));
    RecordCell cell(wav, "rec1.flac", 1, root, prompts);
    EXPECT_TRUE(cell.getRecordButton().isEnabled());
    EXPECT_FALSE(cell.getPlayButton().isEnabled());
    EXPECT_FALSE(cell.getSaveButton().isEnabled());
    EXPECT_FALSE(cell.hasTake());
    EXPECT_FALSE(cell.isRecording());
}

TEST_F(RecordCellTest, WithoutAnInputDeviceRecordWarnsAndWritesNothing)
{
    RecordCell cell(wav, "rec2.flac", 2, root, prompts);
    // triggerClick() only posts the click; the slot reacts when the messages are dispatched.
    cell.getRecordButton().triggerClick();
    sonaro::test::dispatchPendingMessages();

    // Comparing the whole list also proves that there was no second message.
    EXPECT_EQ(prompts.messages, juce::StringArray(juce::String::fromUTF8("打开录音设备失败!")));
    EXPECT_FALSE(cell.isRecording());
    EXPECT_TRUE(cell.getRecordButton().isEnabled());
    EXPECT_FALSE(cell.getPlayButton().isEnabled());
    // Opening the device fails before take.prepare() is reached, so neither the take nor its part
    // file may appear.
    EXPECT_FALSE(wav.getChildFile("rec2.flac").exists());
    EXPECT_FALSE(wav.getChildFile("rec2.flac.new").exists());
}

} // namespace
