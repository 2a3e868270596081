#pragma once

#include <juce_events/juce_events.h>

namespace sonaro
{

/** The process-wide way to reach the main window's message listener from any thread.

    The main window registers itself once it is built and unregisters in its destructor,
    so a worker thread or browser callback never posts to a window that is gone: its
    message is dropped instead. All members are safe to call from any thread.
*/
class MainWindowListener
{
public:
    /** Registers the main window's listener (message thread, once the window is built). */
    static void set(juce::MessageListener* listener);

    /** Forgets the listener if it is the registered one (message thread, window destructor). */
    static void clear(juce::MessageListener* listener);

    static bool exists();

    /** Posts the message to the main window, taking ownership either way.
        Returns false, and deletes the message, when no main window is registered. */
    static bool post(juce::Message* message);

private:
    static juce::CriticalSection lock;
    static juce::MessageListener* listener; // guarded by lock
};

} // namespace sonaro
