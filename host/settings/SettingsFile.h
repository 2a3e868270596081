#pragma once

#include "settings/IniKeys.h"

#include <juce_core/juce_core.h>

namespace sonaro
{

/** The program's settings in set.ini, read and written one key per call
    through the private-profile functions (PrivateProfile): nothing is cached,
    so a value written is seen by the next read from any thread, and every
    read of a missing file or key gives the key's default from IniKeys.

        SettingsFile settings;                      // program folder + "/setting/set.ini"
        int volume = settings.getInt(IniKeys::AssistSoundVolume);   // 1000 when unset
        settings.setInt(IniKeys::MusicVol, 55);

    Writes that fail (e.g. the "setting" folder is missing) leave the file as
    it was and answer false; the callers of the program ignore that, as
    designed. Any thread; the object is a path and may be copied freely. */
class SettingsFile
{
public:
    /** The program's own set.ini. */
    SettingsFile();
    /** The set.ini at iniPath (tests, tools). */
    explicit SettingsFile(juce::String iniPath);

    const juce::String& path() const { return iniPath; }

    /** Creates the folder holding the file ("setting") when missing; false
        when it does not exist afterwards. Called once at start-up so that
        settings written later are not lost. */
    bool createFolder() const;

    /** An integer key's value, or its default. */
    int getInt(const IniKey& key) const;
    /** A string key's value or "", cut to bufferChars - 1 characters (the
        program reads through 512-character buffers; one engine reader uses 500). */
    juce::String getString(const IniKey& key, int bufferChars = 512) const;

    bool setInt(const IniKey& key, int value) const;
    /** Booleans are stored as "0" and "1". */
    bool setBool(const IniKey& key, bool value) const;
    bool setString(const IniKey& key, const juce::String& value) const;

private:
    juce::String iniPath;
};

} // namespace sonaro
