/*
 * Hands messages to one registered listener, with a single lock around each use of the shared
 * pointer.
 */
#include "settings/MainWindowListener.h"

namespace sonaro
{

juce::CriticalSection MainWindowListener::lock;
juce::MessageListener* MainWindowListener::listener = nullptr;

void MainWindowListener::set(juce::MessageListener* newListener)
{
    const juce::ScopedLock sl(lock);
    listener = newListener;
}

void MainWindowListener::clear(juce::MessageListener* oldListener)
{
    const juce::ScopedLock sl(lock);
    // A late clear() from a replaced listener must not remove its successor.
    if (listener == oldListener)
        listener = nullptr;
}

bool MainWindowListener::exists()
{
    const juce::ScopedLock sl(lock);
    return listener != nullptr;
}

bool MainWindowListener::post(juce::Message* message)
{
    // Holding a reference until the end of the call deletes an undelivered message.
    const juce::Message::Ptr owned(message);
    // Held through postMessage(), so clear() cannot return while a post is using the listener.
    // Being declared after the reference, the lock is released before an undelivered message is
    // deleted.
    const juce::ScopedLock sl(lock);
    if (listener == nullptr || message == nullptr)
        return false;
    listener->postMessage(message);
    return true;
}

} // namespace sonaro
