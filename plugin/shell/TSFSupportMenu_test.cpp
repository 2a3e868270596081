/*
 * Tests the support menu against a test effect, scripted dialogs and a temporary folder. The
 * dialog tests go through run, while the file tests call the public file methods directly and
 * compare the files with what the effect or the generator produces. Import is checked by carrying
 * values from one effect instance to another, and refusal by checking that values set beforehand
 * are still there.
 */
#include "shell/TSFSupportMenu.h"

#include "common/TemporaryFolder.h"
#include "shell/TSFSourceGenerator.h"
#include "shell/detail/FileBytes.h"
#include "shell/testing/FakeFileDialogs.h"
#include "shell/testing/ShellTestFixture.h"

namespace Tessera
{
namespace
{

using testing::FakeFileDialogs;
using testing::ShellTestFixture;
using testing::ShellTestHost;
namespace P = testing::ShellTestParameter;

class SupportMenu : public ShellTestFixture
{
protected:
    Platform::TemporaryFolder folder;
    FakeFileDialogs dialogs;
};

// A failed read is reported by the expectation but does not stop the test; the caller then gets
// whatever bytes were read.
std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(detail::readFileBytes(path, bytes), 0);
    return bytes;
}

} // namespace

TEST_F(SupportMenu, ItemsAreInTheDocumentedOrder)
{
    const auto& items = TSFSupportMenu::items();
    const char* labels[] = {"Export Preset...",
                            "Import Preset...",
                            "Export Bank...",
                            "Import Bank...",
                            "Save 'Preset Definitions'...",
                            "Save 'Default Bank Chunk'..."};
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_STREQ(items[i].label, labels[i]);
        // Holds the table to the rule run depends on: the position of an item equals its command
        // value.
        EXPECT_EQ(int(items[i].command), int(i));
        // The separators close the preset pair and the bank pair, after items 1 and 3.
        EXPECT_EQ(items[i].separatorAfter, i == 1 || i == 3);
    }
}

TEST_F(SupportMenu, RefusesWhileDisabled)
{
    TSFSupportMenu menu(*effect, dialogs);
    dialogs.nextPath = folder / "x.tsp";
    EXPECT_EQ(menu.run(TSFSupportMenu::exportPreset), Result::generalFailure);
    // No recorded title means the refusal came before any dialog was opened, although a path was
    // ready.
    EXPECT_TRUE(dialogs.titles.empty());
    effect->setStateFlags(TSFAudioEffectX::stateSupportMenu);
    EXPECT_EQ(menu.run(TSFSupportMenu::exportPreset), 0);
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Save preset file"});
    // 99 lies beyond the six items, so the range check refuses it even with the menu enabled.
    EXPECT_EQ(menu.run(99), Result::generalFailure);
    // With no next path the fake dialog acts as if the user had cancelled, which run reports as a
    // general failure.
    dialogs.nextPath.clear();
    EXPECT_EQ(menu.run(TSFSupportMenu::importBank), Result::generalFailure) << "cancelled";
}

TEST_F(SupportMenu, ExportedFilesImportIntoAnotherInstance)
{
    TSFSupportMenu menu(*effect, dialogs);
    // Program 2 gets a value of its own, so finding 3.5 in the other instance shows that the bank
    // file carries more than the current program.
    effect->getPresetArray().get(2)->setPlain(P::gain, 3.5);
    effect->getCurrentPreset()->setPlain(P::mode, 2);
    ASSERT_EQ(menu.writeBankFile(folder / "bank.tsb"), 0);
    ASSERT_EQ(menu.writePresetFile(folder / "preset.tsp"), 0);
    void* data = nullptr;
    const VstInt32 size = effect->getChunk(&data, true);
    // The file must be byte for byte the chunk the effect hands out, with nothing added before or
    // after it.
    EXPECT_EQ(fileBytes(folder / "preset.tsp"),
              std::vector<std::uint8_t>(static_cast<std::uint8_t*>(data),
                                        static_cast<std::uint8_t*>(data) + size));

    auto other = makeEffect();
    TSFSupportMenu otherMenu(*other, dialogs);
    ASSERT_EQ(otherMenu.readBankFile(folder / "bank.tsb"), 0);
    EXPECT_DOUBLE_EQ(other->getPresetArray().get(2)->getPlain(P::gain), 3.5);
    ASSERT_EQ(otherMenu.readPresetFile(folder / "preset.tsp"), 0);
    EXPECT_DOUBLE_EQ(other->getCurrentPreset()->getPlain(P::mode), 2);
    // One refresh for the bank import and one for the preset import; the exports ask for none.
    EXPECT_EQ(ShellTestHost::state().displayUpdates, 2);
}

TEST_F(SupportMenu, ForeignOrMissingFilesChangeNothing)
{
    TSFSupportMenu menu(*effect, dialogs);
    ASSERT_EQ(menu.writeBankFile(folder / "bank.tsb"), 0);
    auto bytes = fileBytes(folder / "bank.tsb");
    // The sum is index 31. Flipping the lowest bit there changes the identifier but leaves the
    // file's length and the other bytes as they were.
    bytes[12 + 12 + 4 + 3] ^= 1; // another effect's identifier
    ASSERT_EQ(detail::writeFileBytes(folder / "foreign.tsb", bytes.data(), bytes.size()), 0);
    // Set after the bank was exported, so a wrongly accepted import would replace -1.0 with the
    // older value.
    effect->getPresetArray().get(1)->setPlain(P::gain, -1.0);

    EXPECT_EQ(menu.readBankFile(folder / "foreign.tsb"), Result::generalFailure);
    EXPECT_DOUBLE_EQ(effect->getPresetArray().get(1)->getPlain(P::gain), -1.0);
    // The code from the file read is passed on as it is, so the test asks only for a negative
    // result, not for a particular one.
    EXPECT_LT(menu.readBankFile(folder / "missing.tsb"), 0);
    EXPECT_EQ(menu.readPresetFile(folder / "bank.tsb"), Result::generalFailure)
        << "a bank is no preset";
    EXPECT_LT(menu.writeBankFile(folder / "no-such-folder/bank.tsb"), 0);
}

TEST_F(SupportMenu, SourceGeneratorsWriteTheirText)
{
    TSFSupportMenu menu(*effect, dialogs);
    ASSERT_EQ(menu.writeDefaultBankSource(folder / "DefaultBankChunk.h"), 0);
    void* data = nullptr;
    const VstInt32 size = effect->getChunk(&data, false);
    const std::string expected =
        TSFSourceGenerator::defaultBankSource(static_cast<std::uint8_t*>(data), std::size_t(size));
    const auto written = fileBytes(folder / "DefaultBankChunk.h");
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);

    ASSERT_EQ(menu.writePresetDefinitions(folder / "Presets.h"), 0);
    const auto text = fileBytes(folder / "Presets.h");
    const std::string definitions(text.begin(), text.end());
    // The whole line is compared, so the padding of the index and of the quoted value is part of
    // the expected format.
    EXPECT_NE(definitions.find("preset.SetFromDisplay(  0, \"-12.0\"     ); // \"Gain\"\n"),
              std::string::npos);
    EXPECT_EQ(definitions.find("\"Width\""), std::string::npos) << "host parameters only";
}

} // namespace Tessera
