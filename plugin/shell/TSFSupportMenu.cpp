/*
 * Drives the support menu from a fixed table of commands. run checks the effect's state flag and
 * the command number, asks the dialogs for a path, and hands it to one of six file methods. The
 * four chunk methods differ only in direction and in the preset or bank flag, so they share
 * writeChunkFile and readChunkFile, while the two source commands pass generated text through
 * writeText. No state is kept between commands: each works directly on the effect's current
 * programs.
 */
#include "shell/TSFSupportMenu.h"

#include "shell/ITSFFileDialogs.h"
#include "shell/TSFAudioEffectX.h"
#include "shell/TSFSourceGenerator.h"
#include "shell/detail/FileBytes.h"

#include <vector>

namespace Tessera
{

// run uses the command number as an index into this table, so entry i must hold the command whose
// value is i. A new command needs its enum value, its row here, the array size and a case in run.
const std::array<TSFSupportMenu::Item, 6>& TSFSupportMenu::items()
{
    static const std::array<Item, 6> table{{
        {exportPreset, "Export Preset...", "Save preset file", "TSF Preset Chunks", "tsp", false},
        {importPreset, "Import Preset...", "Select preset file", "TSF Preset Chunks", "tsp", true},
        {exportBank, "Export Bank...", "Save bank file", "TSF Bank Chunks", "tsb", false},
        {importBank, "Import Bank...", "Select bank file", "TSF Bank Chunks", "tsb", true},
        {savePresetDefinitions, "Save 'Preset Definitions'...", "Save 'Preset Definitions'",
         "C Header Files", "h", false},
        {saveDefaultBank, "Save 'Default Bank Chunk'...", "Save 'Default Bank Chunk'",
         "C Header Files", "h", false},
    }};
    return table;
}

// Both references are kept, not copied, so the effect and the dialogs must outlive the menu.
TSFSupportMenu::TSFSupportMenu(TSFAudioEffectX& e, ITSFFileDialogs& d) : effect(e), dialogs(d) {}

CommonResult TSFSupportMenu::run(int command)
{
    // The range check comes before the lookup: with six rows, 0 to 5 pass, while -1 and 6 are
    // refused without a dialog being shown.
    if (!effect.hasStateFlags(TSFAudioEffectX::stateSupportMenu) || command < 0 ||
        command >= int(items().size()))
        return Result::generalFailure;
    const Item& item = items()[std::size_t(command)];
    const ITSFFileDialogs::FileKind kind{item.kindDescription, {item.extension}};
    const bool opens = command == importPreset || command == importBank;
    std::string path;
    const CommonResult chosen = opens ? dialogs.openFile(item.dialogTitle, kind, "", path)
                                      : dialogs.saveFile(item.dialogTitle, kind, "", "", path);
    if (failed(chosen))
        return Result::generalFailure;
    switch (item.command)
    {
    case exportPreset:
        return writePresetFile(path);
    case importPreset:
        return readPresetFile(path);
    case exportBank:
        return writeBankFile(path);
    case importBank:
        return readBankFile(path);
    case savePresetDefinitions:
        return writePresetDefinitions(path);
    case saveDefaultBank:
        return writeDefaultBankSource(path);
    }
    return Result::generalFailure;
}

CommonResult TSFSupportMenu::writeChunkFile(const std::string& path, bool isPreset)
{
    void* data = nullptr;
    const VstInt32 size = effect.getChunk(&data, isPreset);
    // Nothing is written without a chunk, so a file already at that path is not touched in that
    // case.
    if (size <= 0 || !data)
        return Result::generalFailure;
    return detail::writeFileBytes(path, data, std::size_t(size));
}

CommonResult TSFSupportMenu::readChunkFile(const std::string& path, bool isPreset)
{
    std::vector<std::uint8_t> bytes;
    const CommonResult read = detail::readFileBytes(path, bytes);
    if (failed(read))
        return read;
    // An empty file is refused before setChunk sees it, and setChunk answering 0 means the data
    // was not accepted. The display is refreshed only after success.
    if (bytes.empty() || effect.setChunk(bytes.data(), VstInt32(bytes.size()), isPreset) == 0)
        return Result::generalFailure;
    effect.updateDisplay();
    return Result::ok;
}

CommonResult TSFSupportMenu::writePresetFile(const std::string& path)
{
    return writeChunkFile(path, true);
}

CommonResult TSFSupportMenu::writeBankFile(const std::string& path)
{
    return writeChunkFile(path, false);
}

CommonResult TSFSupportMenu::readPresetFile(const std::string& path)
{
    return readChunkFile(path, true);
}

CommonResult TSFSupportMenu::readBankFile(const std::string& path)
{
    return readChunkFile(path, false);
}

CommonResult TSFSupportMenu::writeText(const std::string& path, const std::string& text)
{
    return detail::writeFileBytes(path, text.data(), text.size());
}

CommonResult TSFSupportMenu::writePresetDefinitions(const std::string& path)
{
    // The first program supplies the host parameter count for the whole bank; an empty bank gives
    // 0.
    const TSFVstPreset* first = effect.getPresetArray().get(0);
    return writeText(path, TSFSourceGenerator::presetDefinitions(
                               effect.getPresetArray(), first ? first->getHostCount() : 0));
}

CommonResult TSFSupportMenu::writeDefaultBankSource(const std::string& path)
{
    void* data = nullptr;
    const VstInt32 size = effect.getChunk(&data, false);
    if (size <= 0 || !data)
        return Result::generalFailure;
    return writeText(path, TSFSourceGenerator::defaultBankSource(
                               static_cast<const std::uint8_t*>(data), std::size_t(size)));
}

} // namespace Tessera
