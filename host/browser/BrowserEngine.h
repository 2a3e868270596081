#pragma once

#include "browser/BrowserHost.h"

/** The process-wide embedded browser (the BrowserHost), made at start before
    any window and shut down after the main window is gone:

    - initialiseBrowserEngine(): starts the helper "cefclient" of the program
      folder with its store in the folder's "cef_cache_", and makes the account
      session's cookie operations (BrowserSession) reach it. A missing or
      failing helper is not an error: the pages stay empty;
    - shutdownBrowserEngine(): ends the helper and frees the host.

    browserHost() is the host while the engine runs, else nullptr; the
    functions below do nothing without one. Any thread, except initialise and
    shutdown (message thread). */
void initialiseBrowserEngine();
void shutdownBrowserEngine();
BrowserHost* browserHost();

/** Moves the long-lived pages out of the main window's native window before it
    goes (message thread), so the helper closes them rather than losing them. */
void releaseBrowserWindows(unsigned long mainWindow);

void createBrowser(unsigned long parentWindow, juce::Rectangle<int> bounds,
                   const juce::String& windowName, const juce::String& address);
bool onlinePagesReady();
void reloadOnlinePages();
void newsGoBack();
void newsGoForward();
void newsReload();
