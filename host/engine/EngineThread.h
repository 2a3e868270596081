#pragma once

#include "engine/EngineController.h"

#include <juce_events/juce_events.h>


namespace sonaro
{

/** "start-engine-thread": runs the engine controller's start, stop and
    restart away from the message thread and answers with a message to the
    host panel: 32 with 1 (running) or 0 after a start or a stop, 34 after a
    restart. A request made while one runs is taken when that one ends. The
    controller hands the device's open and close to the message thread and
    waits for them; ending this thread from the message thread gives such a
    wait up. */
class EngineThread : public juce::Thread
{
public:
    enum Action
    {
        none = 0,
        startEngine = 1,
        stopEngine = 2,
        restartEngine = 3,
        /** The sound server went: stop and give back (32 with 0, text 1 the notice). */
        stopAfterServerLoss = 4
    };

    EngineThread(EngineController& controller, juce::MessageListener& hostPanel, int startDelayMs = 400);
    ~EngineThread() override;

    /** Message thread. */
    void request(Action action);

    void run() override;

private:
    /** The next request, none when there is none: the thread then ends. */
    int next();

    EngineController& controller;
    juce::MessageListener& hostPanel;
    const int startDelayMs;
    juce::CriticalSection lock;
    int pending = none;   // under lock
    bool looping = false; // under lock: the thread takes requests
};

} // namespace sonaro
