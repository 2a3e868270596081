/*
 * Drives the preset menu against a real temporary folder, with a fake in place of the file
 * dialogs. A test sets nextPath as the user's choice, runs a command, and then looks at the files,
 * the current program, and the folders and messages the fake has recorded.
 */
#include "shell/TSFPresetHandling.h"

#include "common/TemporaryFolder.h"
#include "registry/QLRegistry.h"
#include "registry/REGKeyBase.h"
#include "runtime/CommonFileSpec.h"
#include "shell/detail/FileBytes.h"
#include "shell/testing/FakeFileDialogs.h"
#include "shell/testing/ShellTestFixture.h"

namespace Tessera
{
namespace
{

using testing::FakeFileDialogs;
using testing::ShellTestFixture;
namespace P = testing::ShellTestParameter;

class PresetHandling : public ShellTestFixture
{
protected:
    Platform::TemporaryFolder folder;
    FakeFileDialogs dialogs;
};

} // namespace

TEST_F(PresetHandling, DefaultFolderIsMadeBelowTheBaseFolder)
{
    TSFPresetHandling presets(*effect, dialogs, nullptr, folder.path());
    EXPECT_EQ(presets.presetFolder(), folder / "Presets");
    EXPECT_TRUE(CommonFileSpec(folder / "Presets").isFolder());
}

TEST_F(PresetHandling, RegistryEntryNamesTheFolder)
{
    QLRegistry* registry = QLRegistry::create();
    registry->initialise();
    REGKeyHandle key = rootKeyHandle;
    registry->createKey(rootKeyHandle, "Presets", REGType::folder, &key);
    registry->createKey(key, "Resonaut", REGType::string, &key);
    // An absolute path with two missing levels: the base folder must play no part, and both levels
    // must be made. The text is stored without a zero byte, so presetFolder has to end it itself.
    const std::string named = folder / "mine/deep";
    registry->setValue(key, named.data(), std::int32_t(named.size()));
    TSFPresetHandling presets(*effect, dialogs, registry, folder / "base");
    EXPECT_EQ(presets.presetFolder(), named);
    EXPECT_TRUE(CommonFileSpec(named).isFolder());
    registry->Release();
}

TEST_F(PresetHandling, SavedPresetLoadsBackAndIsListed)
{
    TSFPresetHandling presets(*effect, dialogs, nullptr, folder.path());
    effect->getCurrentPreset()->setPlain(P::gain, -4.0);
    effect->getCurrentPreset()->setName("Mine");
    // Calling presetFolder here also creates the folder that the save writes into.
    dialogs.nextPath = presets.presetFolder() + "/Mine.tsf";
    ASSERT_EQ(presets.run(TSFPresetHandling::saveCommand), 0);
    EXPECT_EQ(dialogs.folders.back(), folder / "Presets");

    std::vector<std::uint8_t> body;
    ASSERT_EQ(detail::readFileBytes(dialogs.nextPath, body), 0);
    // 24 bytes of program header, 4 for the name's length, 5 for "Mine" with its zero byte and 36
    // for each of three records make 141. In each record, 20 of the 36 are the five numbers in
    // front of the value.
    EXPECT_EQ(body.size(), 24u + 4u + 5u + 3u * 36u) << "a program body without chunk header";

    CommonFileSpec(folder / "Presets/sub").createFolder(false);
    // The capital extension in a subfolder covers two rules at once: case does not matter and
    // subfolders are searched. The text file below must stay out, which leaves two fixed items and
    // two presets.
    ASSERT_EQ(detail::writeFileBytes(folder / "Presets/sub/Other.TSF", body.data(), body.size()),
              0);
    ASSERT_EQ(detail::writeFileBytes(folder / "Presets/notes.txt", "x", 1), 0);
    const auto items = presets.menuItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].label, "Load Preset");
    EXPECT_EQ(items[1].label, "Save Preset");
    EXPECT_EQ(items[2].label, "Mine");
    EXPECT_EQ(items[3].label, "Other");

    effect->getCurrentPreset()->setPlain(P::gain, 5.0);
    effect->getCurrentPreset()->setName("Changed");
    // Cleared so that the check below sees the load alone. One entry for three records shows that
    // the values are announced together, not one by one.
    effect->testAlgorithm().changes.clear();
    ASSERT_EQ(presets.run(items[3].command), 0);
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::gain), -4.0);
    // The file is called "Other" but holds the body saved as "Mine": the program's name comes from
    // the body, not from the file name.
    EXPECT_EQ(effect->getCurrentPreset()->getName(), "Mine");
    EXPECT_EQ(effect->testAlgorithm().changes, std::vector<int>{-1});
    EXPECT_EQ(testing::ShellTestHost::state().displayUpdates, 1);
}

TEST_F(PresetHandling, ForeignFileShowsTheMessage)
{
    TSFPresetHandling presets(*effect, dialogs, nullptr, folder.path());
    // The file itself can be read, so the failure has to come from parsing its 12 bytes.
    ASSERT_EQ(detail::writeFileBytes(folder / "bad.tsf", "not a preset", 12), 0);
    EXPECT_LT(presets.loadPreset(folder / "bad.tsf"), 0);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Cannot read Preset. Maybe it is not for this Plug-In?"});
    // An empty path makes the fake act as a cancelled dialog.
    dialogs.nextPath.clear();
    EXPECT_EQ(presets.run(TSFPresetHandling::loadCommand), Result::generalFailure);
}

} // namespace Tessera
