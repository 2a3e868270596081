#pragma once

#include <juce_events/juce_events.h>

namespace sonaro::test
{

/** Delivers the messages posted so far on the test thread (the message thread). */
inline void dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

} // namespace sonaro::test
