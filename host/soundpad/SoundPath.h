#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** Sound paths name a sound inside the sound library: the category (folder)
    name, a backslash, and the file name without ".mp3", e.g. "掌声\鼓掌".
    The backslash is kept on every platform (it is what hotkey.xml stores);
    only SoundLibrary turns a safe sound path into a file. Any thread. */

/** category + "\" + name. */
juce::String makeSoundPath(const juce::String& category, const juce::String& name);

/** Splits at the first backslash; false (and both outputs cleared) when the
    path holds none. The name may itself hold backslashes: isSafeSoundPath
    refuses those. */
bool splitSoundPath(const juce::String& path, juce::String& category, juce::String& name);

/** True for a name that can be one folder or file name inside the sound
    library and nothing else: not empty, not "." or "..", not starting with
    "~" (JUCE's File::getChildFile takes such a name for a home folder), no
    "/" or "\", no control character (below U+0020, and U+007F). */
bool isSafePathComponent(const juce::String& component);

/** True when the path is exactly one safe category and one safe name joined
    by one backslash: only such paths are ever turned into files. */
bool isSafeSoundPath(const juce::String& path);

} // namespace sonaro
