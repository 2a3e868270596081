#pragma once

#include "settings/testing/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace sonaro::test
{

/** Puts window into the modal state (off the desktop: no display needed), runs action and
    delivers the messages that follow: the value the modal loop ended with, or -1 when it
    is still running. */
inline int modalResultAfter(juce::Component& window, const std::function<void()>& action)
{
    int result = -1;
    window.enterModalState(false,
                           juce::ModalCallbackFunction::create([&result](int r) { result = r; }));
    action();
    dispatchPendingMessages();
    if (window.isCurrentlyModal())
    {
        window.exitModalState(0);
        dispatchPendingMessages();
        return -1;
    }
    return result;
}

} // namespace sonaro::test
