#pragma once

#include "settings/SettingsFile.h"

namespace sonaro
{

/** The engine page's settings as the host panel reads them when it is built:
    four switches (non-zero is on) and five volumes (outside 0..100 gives the
    key's default). */
struct EngineSettings
{
    bool monitor = false, stereoMix = false, vocalCut = false, dodge = false;
    int musicVolume = 70, notMixVolume = 70, micVolume = 100, monitorVolume = 80, recordVolume = 90;

    static EngineSettings read(const SettingsFile& settings);
};

} // namespace sonaro
