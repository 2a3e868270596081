#pragma once

#include <functional>

namespace sonaro
{

/** Runs a function on the message thread and waits until it has run: at once when
    the caller is the message thread. A caller that is a juce::Thread asked to exit
    stops waiting as long as the message thread has not taken the function (the
    message thread may be waiting for that thread to end); the function then never
    runs. Once taken, it is waited for to its end.

    True when the function ran; false when it was given up, or when there is no
    message manager to run it. */
bool runOnMessageThread(const std::function<void()>& function);

} // namespace sonaro
