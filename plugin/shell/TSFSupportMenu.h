#pragma once

#include "runtime/CommonResult.h"

#include <array>
#include <string>

namespace Tessera
{

class ITSFFileDialogs;
class TSFAudioEffectX;

/** The developer's support menu of an effect: export and import of preset and bank
    chunk files and the two source generators. It opens only while the effect's
    support-menu state is set (the preference registry enables it). Each command
    asks for a file through the dialogs, then runs its file part; the file parts
    are public so that they work without dialogs. Runs on the host's
    user-interface thread. */
class TSFSupportMenu
{
public:
    enum Command
    {
        exportPreset = 0,
        importPreset = 1,
        exportBank = 2,
        importBank = 3,
        savePresetDefinitions = 4,
        saveDefaultBank = 5
    };

    struct Item
    {
        Command command;
        const char* label;
        const char* dialogTitle;
        const char* kindDescription;
        const char* extension;
        bool separatorAfter;
    };

    static const std::array<Item, 6>& items();

    TSFSupportMenu(TSFAudioEffectX& effect, ITSFFileDialogs& dialogs);

    /** Result::generalFailure when the support menu is disabled, the command unknown,
        the dialog cancelled or the file part failed. */
    CommonResult run(int command);

    /** The chunk of getChunk(true) / getChunk(false), outer header included. */
    CommonResult writePresetFile(const std::string& path);
    CommonResult writeBankFile(const std::string& path);
    /** The whole file into setChunk; the host is asked to refresh its display. */
    CommonResult readPresetFile(const std::string& path);
    CommonResult readBankFile(const std::string& path);
    CommonResult writePresetDefinitions(const std::string& path);
    CommonResult writeDefaultBankSource(const std::string& path);

private:
    CommonResult writeChunkFile(const std::string& path, bool isPreset);
    CommonResult readChunkFile(const std::string& path, bool isPreset);
    CommonResult writeText(const std::string& path, const std::string& text);

    TSFAudioEffectX& effect;
    ITSFFileDialogs& dialogs;
};

} // namespace Tessera
