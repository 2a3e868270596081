/*
 * Runs engine actions one after another on a background thread that lives only while there is
 * something to do. request() leaves the action in a single slot and starts the thread if none is
 * taking requests; run() empties the slot through next() until it finds nothing. The slot and the
 * looping flag change under one lock, so a request is either seen by the current run or starts a
 * new one.
 */
#include "engine/EngineThread.h"

#include "settings/MyMessage.h"

namespace sonaro
{

EngineThread::EngineThread(EngineController& controller_, juce::MessageListener& hostPanel_, int startDelayMs_)
    : juce::Thread("start-engine-thread"), controller(controller_), hostPanel(hostPanel_), startDelayMs(startDelayMs_)
{
}

EngineThread::~EngineThread()
{
    // Waits without a limit, because run() uses this object's members until it returns.
    stopThread(-1);
}

void EngineThread::request(Action action)
{
    const juce::ScopedLock sl(lock);
    // A newer request replaces one not yet taken: start and then stop, both made during a restart,
    // leave only the stop.
    pending = action;
    // Once looping is false the old run has left next() for the last time and needs the lock no
    // more, so waiting for it with the lock held cannot block it.
    if (!looping)
    {
        // The last run has taken its last request; it may still be ending.
        waitForThreadToExit(-1);
        looping = true;
        startThread();
    }
}

int EngineThread::next()
{
    const juce::ScopedLock sl(lock);
    // A thread asked to exit drops the pending request and ends.
    const int action = threadShouldExit() ? int(none) : pending;
    pending = none;
    if (action == none)
        looping = false;
    return action;
}

void EngineThread::run()
{
    for (int action = next(); action != none; action = next())
    {
        switch (action)
        {
        case startEngine:
            wait(startDelayMs);
            // start() answers 0 for success, which goes to the panel as 1.
            hostPanel.postMessage(new MyMessage(32, controller.start() == 0 ? 1 : 0));
            break;
        case stopEngine:
            controller.stop();
            hostPanel.postMessage(new MyMessage(32, 0));
            break;
        case stopAfterServerLoss:
            // With the engine already stopped there is nothing to give back, and the notice stays
            // empty.
            hostPanel.postMessage(new MyMessage(32, 0, controller.isRunning() ? controller.stopAfterServerLoss()
                                                                              : juce::String()));
            break;
        case restartEngine:
            controller.restart();
            hostPanel.postMessage(new MyMessage(34));
            break;
        default:
            break;
        }
    }
}

} // namespace sonaro
