#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace sonaro
{

/** Turns SIGTERM and SIGINT into the same quit the tray menu's "退出" makes.

    The signal handler only sets a flag (and puts the default action back, so a second
    signal ends a program that hangs); a timer on the message thread sees the flag and
    calls onQuit there. A signal that arrives before this object exists is kept. */
class QuitSignals : private juce::Timer
{
public:
    /** Installs the handlers (again: JUCE's start-up puts in its own SIGINT handler) and
        starts watching on the message thread. */
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals() override;

    /** Installs the handlers without a watcher, e.g. before JUCE starts; safe to call
        more than once. */
    static void install();

    /** Whether a quit signal has arrived and was not handled yet. */
    static bool pending();

private:
    void timerCallback() override;

    std::function<void()> onQuit;
};

} // namespace sonaro
