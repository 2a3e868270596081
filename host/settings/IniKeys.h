#pragma once

#include <array>
#include <string_view>

namespace sonaro
{

/** One key of set.ini. */
struct IniKey
{
    enum class Type
    {
        integer,    ///< decimal text, read with its default
        string,     ///< verbatim text, read with the empty string as default
        writtenOnly ///< text the program writes and never reads back
    };

    std::string_view section;
    std::string_view name;
    Type type;
    int defaultValue = 0; ///< integer keys only

    friend bool operator==(const IniKey&, const IniKey&) = default;
};

/** Every key of set.ini with its section, type and default: the one table
    the program's settings are read and written by (SettingsFile). Which part
    of the program owns each key's meaning is noted beside it. */
class IniKeys
{
public:
    // Section "set": sound pad (written when its settings page goes).
    static constexpr IniKey AssistSoundKeySwitch{"set", "AssistSoundKeySwitch",
                                                 IniKey::Type::integer, 1};
    static constexpr IniKey AssistSoundVolume{"set", "AssistSoundVolume", IniKey::Type::integer,
                                              1000};
    static constexpr IniKey AssistSoundDevice{"set", "AssistSoundDevice", IniKey::Type::string};
    // Engine switches and volumes (0 to 100).
    static constexpr IniKey SwitchMonitor{"set", "SwitchMonitor", IniKey::Type::integer, 0};
    static constexpr IniKey SwitchStereoMix{"set", "SwitchStereoMix", IniKey::Type::integer, 0};
    static constexpr IniKey SwitchVocalCut{"set", "SwitchVocalCut", IniKey::Type::integer, 0};
    static constexpr IniKey SwitchDodge{"set", "SwitchDodge", IniKey::Type::integer, 0};
    static constexpr IniKey MusicVol{"set", "MusicVol", IniKey::Type::integer, 70};
    static constexpr IniKey MicVol{"set", "MicVol", IniKey::Type::integer, 100};
    static constexpr IniKey MonitorVol{"set", "MonitorVol", IniKey::Type::integer, 80};
    static constexpr IniKey NotMixVol{"set", "NotMixVol", IniKey::Type::integer, 70};
    static constexpr IniKey RecVol{"set", "RecVol", IniKey::Type::integer, 90};
    // Engine device and buffer settings.
    static constexpr IniKey SampleRate{"set", "SampleRate", IniKey::Type::integer, 48000};
    static constexpr IniKey BufferSize{"set", "BufferSize", IniKey::Type::integer, 3};
    static constexpr IniKey MicChannelCopy{"set", "MicChannelCopy", IniKey::Type::integer, 0};
    static constexpr IniKey DefaultInternalPlayDevice{"set", "DefaultInternalPlayDevice",
                                                      IniKey::Type::string};
    static constexpr IniKey DefaultInternalRecordDevice{"set", "DefaultInternalRecordDevice",
                                                        IniKey::Type::string};
    // System endpoints to restore: ids are read, names only written.
    static constexpr IniKey DefaultPlayMultimedia{"set", "DefaultPlayMultimedia",
                                                  IniKey::Type::string};
    static constexpr IniKey DefaultPlayMultimediaName{"set", "DefaultPlayMultimediaName",
                                                      IniKey::Type::writtenOnly};
    static constexpr IniKey DefaultPlayCommunications{"set", "DefaultPlayCommunications",
                                                      IniKey::Type::string};
    static constexpr IniKey DefaultPlayCommunicationsName{"set", "DefaultPlayCommunicationsName",
                                                          IniKey::Type::writtenOnly};
    static constexpr IniKey DefaultRecordMultimedia{"set", "DefaultRecordMultimedia",
                                                    IniKey::Type::string};
    static constexpr IniKey DefaultRecordMultimediaName{"set", "DefaultRecordMultimediaName",
                                                        IniKey::Type::writtenOnly};
    static constexpr IniKey DefaultRecordCommunications{"set", "DefaultRecordCommunications",
                                                        IniKey::Type::string};
    static constexpr IniKey DefaultRecordCommunicationsName{
        "set", "DefaultRecordCommunicationsName", IniKey::Type::writtenOnly};
    // Section "effect": the effect library's last folder and effect, only written.
    static constexpr IniKey lastdir{"effect", "lastdir", IniKey::Type::writtenOnly};
    static constexpr IniKey lasteffect{"effect", "lasteffect", IniKey::Type::writtenOnly};

    static constexpr std::array<IniKey, 27> all{AssistSoundKeySwitch,
                                                AssistSoundVolume,
                                                AssistSoundDevice,
                                                SwitchMonitor,
                                                SwitchStereoMix,
                                                SwitchVocalCut,
                                                SwitchDodge,
                                                MusicVol,
                                                MicVol,
                                                MonitorVol,
                                                NotMixVol,
                                                RecVol,
                                                SampleRate,
                                                BufferSize,
                                                MicChannelCopy,
                                                DefaultInternalPlayDevice,
                                                DefaultInternalRecordDevice,
                                                DefaultPlayMultimedia,
                                                DefaultPlayMultimediaName,
                                                DefaultPlayCommunications,
                                                DefaultPlayCommunicationsName,
                                                DefaultRecordMultimedia,
                                                DefaultRecordMultimediaName,
                                                DefaultRecordCommunications,
                                                DefaultRecordCommunicationsName,
                                                lastdir,
                                                lasteffect};

    /** The key of that section and name (case-insensitive), or null. */
    static const IniKey* find(std::string_view section, std::string_view name);
};

} // namespace sonaro
