#pragma once

#include "runtime/CommonResult.h"

#include <string>
#include <vector>

namespace Tessera
{

class IQLRegistry;
class ITSFFileDialogs;
class TSFAudioEffectX;

/** The editor's preset menu: "Load Preset", "Save Preset" and one item per preset
    file (".tsf", a program chunk body) in the preset folder and its subfolders.
    Runs on the host's user-interface thread.

    Preset folder: the text of the registry entry "Presets/<effect name>" below the
    root, else "Presets"; a relative folder is taken below the base folder, which by
    default is the user's data folder (NativeFileSystem::userDataFolder) +
    "/Quillon/<effect name>". The folder is made when missing. */
class TSFPresetHandling
{
public:
    static constexpr int loadCommand = 1;
    static constexpr int saveCommand = 2;
    /** Command of the first preset file item; the others follow in list order. */
    static constexpr int firstFileCommand = 3;
    static constexpr const char* extension = "tsf";
    static constexpr const char* cannotReadText =
        "Cannot read Preset. Maybe it is not for this Plug-In?";
    static constexpr const char* registryErrorText = "Error while reading Registry !";

    struct Item
    {
        int command;
        std::string label;
        std::string path; ///< empty for the two fixed items
    };

    /** registry may be null (no registry: the default folder). */
    TSFPresetHandling(TSFAudioEffectX& effect, ITSFFileDialogs& dialogs, IQLRegistry* registry,
                      std::string baseFolder);

    /** The user's data folder for the effect, as described above. */
    static std::string defaultBaseFolder(const std::string& effectName);
    /** The folder named by the registry (or "Presets"), made absolute and created. */
    std::string presetFolder();
    /** The menu: the two fixed items, then the preset files sorted by path. */
    std::vector<Item> menuItems();
    /** Runs an item of menuItems(); Result::generalFailure for an unknown command or
        a cancelled dialog. */
    CommonResult run(int command);

    /** The current program's body (global parameters left out) into the file. */
    CommonResult savePreset(const std::string& path);
    /** The file as a program body into the current program; a failure shows the
        message box and is answered. */
    CommonResult loadPreset(const std::string& path);

private:
    void collect(const std::string& folder, int depth, std::vector<std::string>& files) const;

    TSFAudioEffectX& effect;
    ITSFFileDialogs& dialogs;
    IQLRegistry* registry;
    std::string baseFolder;
};

} // namespace Tessera
