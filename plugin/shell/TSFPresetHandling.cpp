/*
 * Offers the preset files on disk as menu items and carries out the chosen command. The list and
 * the dialogs both start from presetFolder, which settles the folder anew at each call. A command
 * leads either through a file dialog or through a lookup in a fresh list, and ends in savePreset
 * or loadPreset, which pass the current program's body between memory and file with
 * TSFProgramChunk. Result codes thrown on the way are caught in the public operations and
 * returned, or in the case of the menu turned into a shorter list.
 */
#include "shell/TSFPresetHandling.h"

#include "platform/NativeFileSystem.h"
#include "registry/IQLRegistry.h"
#include "registry/REGKeyBase.h"
#include "runtime/CommonFileSpec.h"
#include "runtime/StCommonFolderIterator.h"
#include "shell/ITSFFileDialogs.h"
#include "shell/TSFAudioEffectX.h"
#include "shell/TSFProgramChunk.h"
#include "shell/detail/FileBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Tessera
{
namespace
{

// Folder links can form cycles; presets are never nested this deep.
constexpr int maxFolderDepth = 16;

// Only the file's letters are lowered, so wanted must be given in lower case: "TSF" matches "tsf".
// Sizes are compared first because std::equal would otherwise read past the end of wanted.
bool hasExtension(const CommonFileSpec& file, std::string_view wanted)
{
    const std::string_view ext = file.getExtension();
    return ext.size() == wanted.size() &&
           std::equal(ext.begin(), ext.end(), wanted.begin(),
                      [](char a, char b)
                      { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Cuts at the last dot only, so "Lead.v2.tsf" becomes "Lead.v2".
std::string stem(const std::string& path)
{
    const CommonFileSpec spec(path);
    std::string name(spec.getName().view());
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

TSFPresetHandling::TSFPresetHandling(TSFAudioEffectX& e, ITSFFileDialogs& d, IQLRegistry* r,
                                     std::string base)
    : effect(e), dialogs(d), registry(r), baseFolder(std::move(base))
{
}

std::string TSFPresetHandling::defaultBaseFolder(const std::string& effectName)
{
    return Platform::NativeFileSystem::userDataFolder() + "/Quillon/" + effectName;
}

// The default is a relative name and takes the same path as a relative registry entry: with base
// folder "/b", no entry gives "/b/Presets" and the entry "Live" gives "/b/Live". An absolute entry
// is used as it is.
std::string TSFPresetHandling::presetFolder()
{
    std::string folder = "Presets";
    if (registry)
    {
        REGKeyHandle presets = rootKeyHandle, entry = rootKeyHandle;
        const CommonResult opened =
            registry->openKey(rootKeyHandle, "Presets", REGType::folder, &presets);
        const std::string name = effect.getEffectNameText();
        // A missing "Presets" key or effect entry quietly keeps the default. The message box is
        // for the "Presets" key failing to open for another reason.
        if (succeeded(opened) &&
            succeeded(registry->openKey(presets, name.c_str(), REGType::string, &entry)))
        {
            char text[1024];
            // One byte is held back for the zero byte added below, as the stored text need not
            // have one.
            std::int32_t size = sizeof text - 1;
            if (succeeded(registry->getValue(entry, text, &size)) && size > 0)
            {
                // The reported size is capped at 1023, the last index of text, whatever getValue
                // answers.
                text[std::min<std::int32_t>(size, sizeof text - 1)] = '\0';
                if (*text)
                    folder = text;
            }
        }
        else if (opened != Result::keyNotFound && failed(opened))
            dialogs.messageBox(registryErrorText, ITSFFileDialogs::error);
    }
    if (!Platform::NativeFileSystem::isAbsolutePath(folder.c_str()))
        folder = baseFolder + "/" + folder;
    // Parent folders are made too, which a first start needs when the base folder does not exist
    // yet.
    CommonFileSpec(folder).createFolder(true);
    return folder;
}

void TSFPresetHandling::collect(const std::string& folder, int depth,
                                std::vector<std::string>& files) const
{
    // Depth 0 is the preset folder itself, so 16 levels of subfolders are read and a 17th is not.
    if (depth > maxFolderDepth)
        return;
    StCommonFolderIterator entries{CommonFileSpec(folder)};
    while (succeeded(entries.next()))
    {
        const CommonFileSpec& entry = entries.current();
        // Tested before the extension, so a folder named "x.tsf" is searched and not offered as a
        // preset.
        if (entries.currentIsFolder())
            collect(std::string(entry.getPath().view()), depth + 1, files);
        else if (hasExtension(entry, extension))
            files.emplace_back(entry.getPath().view());
    }
}

std::vector<TSFPresetHandling::Item> TSFPresetHandling::menuItems()
{
    std::vector<Item> items{{loadCommand, "Load Preset", {}}, {saveCommand, "Save Preset", {}}};
    std::vector<std::string> files;
    try
    {
        // Fills files by reference, so entries gathered before a throw stay in the menu.
        collect(presetFolder(), 0, files);
    }
    catch (CommonResult)
    {
        // An unreadable folder lists no files.
    }
    // Folder iteration promises no order, but command numbers follow the list, so sorting keeps
    // them the same from one call to the next. "Presets/Mine.tsf" comes before
    // "Presets/sub/Other.TSF" because "M" sorts before "s"; they get commands 3 and 4.
    std::sort(files.begin(), files.end());
    int command = firstFileCommand;
    for (const auto& file : files)
        items.push_back({command++, stem(file), file});
    return items;
}

CommonResult TSFPresetHandling::run(int command)
{
    const ITSFFileDialogs::FileKind kind{"TSF Preset Files", {extension}};
    if (command == loadCommand || command == saveCommand)
    {
        std::string folder;
        try
        {
            folder = presetFolder();
        }
        catch (CommonResult code)
        {
            return code;
        }
        std::string path;
        const CommonResult chosen =
            command == loadCommand
                ? dialogs.openFile("Load Preset", kind, folder, path)
                : dialogs.saveFile("Save Preset", kind, folder,
                                   effect.getCurrentPreset() ? effect.getCurrentPreset()->getName()
                                                             : std::string(),
                                   path);
        if (failed(chosen))
            return Result::generalFailure;
        return command == loadCommand ? loadPreset(path) : savePreset(path);
    }
    // The list is built again here, so the number is matched against the folder's present
    // contents.
    for (const Item& item : menuItems())
        if (item.command == command && !item.path.empty())
        {
            const CommonResult loaded = loadPreset(item.path);
            if (succeeded(loaded))
                effect.updateDisplay();
            return loaded;
        }
    return Result::generalFailure;
}

CommonResult TSFPresetHandling::savePreset(const std::string& path)
{
    TSFVstPreset* program = effect.getCurrentPreset();
    if (!program)
        return Result::missingObject;
    try
    {
        // The body is completed in memory first: if writing it throws, the file has not been
        // touched.
        CommonMemStreamWrapper body;
        TSFProgramChunk::writeBody(body, *program, effect.getProgram(), effect.getUniqueID(), true);
        return detail::writeFileBytes(path, body.data(), std::size_t(body.size()));
    }
    catch (CommonResult code)
    {
        return code;
    }
}

CommonResult TSFPresetHandling::loadPreset(const std::string& path)
{
    // Taken before the program is fetched and held until the return, so it spans both the reading
    // and the push of the parameters.
    TSFAudioEffectX::ProgramGuard guard(effect);
    TSFVstPreset* program = effect.getCurrentPreset();
    // Without a program the file is not read and no message is shown.
    if (!program)
        return Result::missingObject;
    std::vector<std::uint8_t> bytes;
    CommonResult result = detail::readFileBytes(path, bytes);
    if (succeeded(result))
    {
        try
        {
            CommonMemStreamWrapper body(bytes.data(), std::int32_t(bytes.size()));
            TSFProgramChunk::readBody(body, *program, effect.getUniqueID(), true);
        }
        catch (CommonResult code)
        {
            // Kept instead of returned, so that the parameters are still pushed and the message is
            // still shown.
            result = code;
        }
        // Values read before a fault stay in the program; the sound follows them.
        effect.pushAllParameters();
    }
    // Reached both when the file could not be read, in which case nothing was pushed, and when its
    // content was refused.
    if (failed(result))
        dialogs.messageBox(cannotReadText, ITSFFileDialogs::warning);
    return result;
}

} // namespace Tessera
