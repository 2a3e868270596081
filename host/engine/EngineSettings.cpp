/*
 * Takes the engine page's switches and volumes from the settings file in one go, so that the
 * caller holds plain values that later changes to the file do not touch.
 */
#include "engine/EngineSettings.h"

namespace sonaro
{
namespace
{
int volume(const SettingsFile& settings, const IniKey& key)
{
    // Not clamped: with a default of 70, a stored 101 gives 70 and not 100, while 0 and 100
    // themselves are kept.
    const int value = settings.getInt(key);
    return value >= 0 && value <= 100 ? value : key.defaultValue;
}
} // namespace

EngineSettings EngineSettings::read(const SettingsFile& settings)
{
    EngineSettings s;
    s.monitor = settings.getInt(IniKeys::SwitchMonitor) != 0;
    s.stereoMix = settings.getInt(IniKeys::SwitchStereoMix) != 0;
    s.vocalCut = settings.getInt(IniKeys::SwitchVocalCut) != 0;
    s.dodge = settings.getInt(IniKeys::SwitchDodge) != 0;
    s.musicVolume = volume(settings, IniKeys::MusicVol);
    s.notMixVolume = volume(settings, IniKeys::NotMixVol);
    s.micVolume = volume(settings, IniKeys::MicVol);
    s.monitorVolume = volume(settings, IniKeys::MonitorVol);
    s.recordVolume = volume(settings, IniKeys::RecVol);
    return s;
}

} // namespace sonaro
