#pragma once

#include "platform/SystemEndpoints.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace sonaro
{

/** A small file that says the engine has the desktop switched over: written
    at switch-on before any endpoint changes, removed at switch-off once
    everything is given back (and after a start that failed). A program start
    that finds it knows that the last run ended while the engine ran. */
class EngineRunningMarker
{
public:
    /** The program's marker: program folder + "/setting/engine-running". */
    static juce::File programFile();

    /** Writes the marker (whole: the time it was switched on, for whoever looks);
        false when it could not be written. */
    static bool write(const juce::File& marker);
    /** Removes the marker; nothing when there is none. */
    static void remove(const juce::File& marker);

    /** The "提示" text for a restore made because of the marker. */
    static juce::String noticeFor(const juce::String& restoreMessage);
};

/** At program start, before the engine can be switched on: when the marker
    is there, the last run ended with the desktop switched over. The desktop
    is given back from the snapshot (the emergency restore, then the virtual
    card switched off) and the marker removed, so that the user is told once.
    Answers the text to tell the user; nothing when there was no marker. */
std::optional<juce::String> giveDesktopBackAfterUnfinishedRun(SystemEndpoints& endpoints, const juce::File& marker,
                                                              const juce::File& snapshot);

} // namespace sonaro
