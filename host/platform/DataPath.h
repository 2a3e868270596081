#pragma once

namespace sonaro::DataPath
{

// Suffixes appended to the program folder (ProgramFolder::pathFor). Each
// belongs to the subsystem that reads and writes it; names inside the sound
// library keep their own rules.
inline constexpr const char* settingFolder = "/setting";
inline constexpr const char* setIni = "/setting/set.ini";
inline constexpr const char* hotkeyXml = "/setting/hotkey.xml";
inline constexpr const char* downRecordXml = "/setting/down-record.xml";
inline constexpr const char* pluginListXml = "/setting/plugin-list.xml";
inline constexpr const char* restoreDevicesXml = "/setting/restore-devices.xml";
inline constexpr const char* engineRunningMarker = "/setting/engine-running";
inline constexpr const char* pluginErrorLog = "/plugin_err.log";
inline constexpr const char* soundFolder = "/sound/";
inline constexpr const char* effectFolder = "/effect/";
inline constexpr const char* defaultEffect = "/effect/default.efx";
inline constexpr const char* vstFolder = "/vst";
inline constexpr const char* imagesFolder = "/images";
inline constexpr const char* wavFolder = "/wav";
inline constexpr const char* credentialCache = "/sound_cache.data";
inline constexpr const char* serviceConfiguration = "/elf_cache.data";
inline constexpr const char* browserCache = "/cef_cache_";
inline constexpr const char* soundPlayer = "/crown";

} // namespace sonaro::DataPath
