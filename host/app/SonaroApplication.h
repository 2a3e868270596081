#pragma once

#include "app/MyTray.h"
#include "app/QuitSignals.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The JUCE application object: builds the main window and the tray icon at start-up and
    tears them down at the end. Message thread only. */
class SonaroApplication : public juce::JUCEApplication
{
public:
    class MainWindow;

    SonaroApplication();
    ~SonaroApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** The program's own single-instance lock has already run before JUCE started. */
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    MainWindow* getMainWindow() const { return mainWindow.get(); }

    /** The folder of the program's pictures: "images" beside the executable. */
    static juce::File getImagesFolder();

private:
    // Outlives every component that draws with it.
    juce::LookAndFeel_V4 lookAndFeel;

    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<juce::ApplicationProperties> properties;
    std::unique_ptr<MyTray> tray;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<sonaro::QuitSignals> quitSignals;
};
