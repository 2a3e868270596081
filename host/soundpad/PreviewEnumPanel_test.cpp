/*
 * Checks the preview grid against a hotkey file and sound folder on disk: which bindings get a
 * key, and how posted changes reach the file, the keys and the page. The fixture writes the table
 * first, since rebuild() reads it from disk.
 */
#include "soundpad/PreviewEnumPanel.h"

#include "settings/testing/MessageLoop.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::test::utf8;

namespace
{

class PreviewEnumPanelTest : public testing::Test
{
protected:
    PreviewEnumPanelTest()
    {
        folder.addSounds(utf8("掌声"), {"a", "b"});
        sonaro::HotkeyTable table;
        table.set(0x61 << 16, utf8("掌声\\a"));
        table.set(0x62 << 16, utf8("掌声\\gone")); // its file does not exist
        table.set(0x63 << 16, "..\\a");            // names no sound of the library
        table.set(0x64 << 16, utf8("掌声\\b"));
        table.save(folder.hotkeyFile());
    }

    sonaro::test::SoundPadFolder folder;
    sonaro::test::FakeSoundPadPrompts prompts;
    sonaro::test::RecordingListener page;
};

} // namespace

TEST_F(PreviewEnumPanelTest, ShowsTheBindingsWhoseSoundExistsWithTheirWholePath)
{
    PreviewEnumPanel preview(folder.root, page, prompts);
    preview.rebuild();
    juce::StringArray shown;
    for (auto* key : preview.getKeys())
        shown.add(key->getPlayText());
    // Sorted so that the check does not depend on the table's order.
    shown.sort(false);
    EXPECT_EQ(shown, sonaro::test::strings({utf8("掌声\\a"), utf8("掌声\\b")}));
}

TEST_F(PreviewEnumPanelTest, ChangesAreSavedAndTheSoundPadPageToldToReload)
{
    PreviewEnumPanel preview(folder.root, page, prompts);
    preview.rebuild();

    preview.postMessage(new MyMessage(11, 0x61 << 16));
    preview.postMessage(new MyMessage(9, 0, utf8("掌声"))); // ignored here
    preview.postMessage(new MyMessage(10, 0, utf8("掌声\\b.mp3")));
    sonaro::test::dispatchPendingMessages();

    sonaro::HotkeyTable saved;
    saved.load(folder.hotkeyFile());
    EXPECT_EQ(saved.lookup(0x61 << 16), "");
    // Four bindings less the removed one: the two that get no key still stay in the file, so 3 are
    // saved while one key is left.
    EXPECT_EQ(saved.size(), 3);
    EXPECT_EQ(preview.getKeys().size(), 1);
    // 39 comes from the removal and 10 from the play request passed on; 9 adds nothing.
    ASSERT_EQ(page.codes(), (std::vector<int>{39, 10}));
    EXPECT_EQ(page.records[1].text1, utf8("掌声\\b.mp3"));
}
