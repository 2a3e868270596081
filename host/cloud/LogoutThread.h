#pragma once

#include <juce_core/juce_core.h>

/** "logout thread": one "/logout" request with the session cookie per start;
    when an answer came, the browser's session is removed
    (BrowserSession::deleteBrowserSession). The session cookie and the
    credential cache stay as they are. Starting it while a logout still runs
    does nothing. */
class LogoutThread : public juce::Thread
{
public:
    LogoutThread();
    ~LogoutThread() override;

    void run() override;
};
