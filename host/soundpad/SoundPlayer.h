#pragma once

#include "platform/PlayerProcess.h"

#include <juce_core/juce_core.h>

#include <mutex>

namespace sonaro
{

/** The sound pad's player: plays an MP3 file through the external player
    program, one sound at a time. A new sound ends the one before; ending it and
    starting the new one are one step under the player's lock, so plays from the
    message thread and the hook thread never interleave.

    The player program is looked up at every start: "crown" in the program folder
    when it is there, else mpg123 on the PATH. When none is found or it cannot be
    started nothing happens, and the next start tries again.

    Thread-safe. The destructor ends a player still running. */
class SoundPlayer
{
public:
    explicit SoundPlayer(juce::File programFolder);
    ~SoundPlayer();

    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /** Ends the sound playing now and starts mp3 at a volume of 0 to 1000
        (1000 = the file's own level). */
    void play(const juce::File& mp3, int volume0to1000);

    /** Ends the sound playing now, if any. */
    void stop();

    /** True while the player started last has not ended. */
    bool isPlaying();

    /** The player's argument list: "-f", volume × 32768 / 1000 (integer
        division; 32768 is unity gain), the file's full path. */
    static juce::StringArray arguments(const juce::File& mp3, int volume0to1000);

private:
    const juce::File programFolder;
    std::mutex lock;      // held for each whole end-and-start step
    PlayerProcess player; // guarded by lock
};

} // namespace sonaro
