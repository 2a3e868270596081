#pragma once

#include "engine/DriverConfiguration.h"
#include "platform/SoundCardFilters.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

namespace sonaro
{

/** "card-watch": while the engine runs, looks about once a second whether the
    cards it uses are still there, and tells the host panel when one goes or
    comes back: message 43 with 0 (gone) or 1 (back), text 1 "input" or
    "output", text 2 the card's name. The engine's driver takes a card that
    comes back by itself; this only lets the page say what is going on.

    A listing without any device of the sound server means the server has
    stopped (or restarted, or stopped answering): message 44, once until the
    server is seen again. The desktop the engine switched over is gone with it. */
class CardWatch : public juce::Thread
{
public:
    /** The message code of a card gone or back. */
    static constexpr int cardMessage = 43;
    /** The message code of the sound server gone. */
    static constexpr int serverGoneMessage = 44;

    CardWatch(std::function<SoundCardFilters()> listCards, juce::MessageListener& hostPanel,
              int intervalMs = 1000);
    ~CardWatch() override;

    /** Message thread: watches these cards (an empty path is not watched),
        taken as present now. */
    void watch(const DriverConfiguration::Choice& cards, const SoundCardFilters& listed);
    /** Message thread: no card is watched any more. */
    void stopWatching();

    void run() override;

private:
    struct Watched
    {
        std::string path, name;
        bool present = true;
    };

    std::function<SoundCardFilters()> listCards;
    juce::MessageListener& hostPanel;
    const int intervalMs;
    juce::CriticalSection lock;
    Watched input, output; // under lock
    bool serverSeen = true; // under lock
    int generation = 0;    // under lock: a new watch makes an older listing stale
};

} // namespace sonaro
