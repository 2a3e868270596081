#pragma once

#include "app/MainComponent.h"
#include "app/SonaroApplication.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The one top-level window, titled "Sonaro音效平台 V1.3". Closing it hides it in the tray.
    Its listener is the process-wide main-window listener (login state, download requests);
    its thread, "loginThread", does the account's work at start. */
class SonaroApplication::MainWindow : public juce::DocumentWindow,
                                      public juce::MessageListener,
                                      public juce::Thread
{
public:
    /** Builds the content and every page, shows the window, registers the process-wide
        listener and starts "loginThread". Pictures come from imagesFolder. */
    explicit MainWindow(const juce::File& imagesFolder);

    /** Unregisters the listener, destroys the content with every page, then waits for
        "loginThread" to end, however long it takes. */
    ~MainWindow() override;

    void closeButtonPressed() override;
    void handleMessage(const juce::Message& message) override;

    MainComponent& getMainComponent();

private:
    void run() override;

    juce::TooltipWindow tooltipWindow{nullptr, 700};
    juce::Image icon;
    /** The native window the browser's long-lived pages are children of (set before
        "loginThread" starts, read-only afterwards). */
    unsigned long nativeWindow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
