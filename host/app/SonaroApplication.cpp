#include "app/SonaroApplication.h"

#include "app/CjkTypeface.h"
#include "app/MainWindow.h"
#include "browser/BrowserEngine.h"
#include "engine/EngineRunningMarker.h"
#include "engine/RestoreDevices.h"
#include "settings/SettingsFile.h"
#include "settings/UserProperties.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "platform/UserDataFolder.h"

SonaroApplication::SonaroApplication() = default;

SonaroApplication::~SonaroApplication()
{
    tray.reset();
    properties.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

const juce::String SonaroApplication::getApplicationName()
{
    return "Sonaro";
}

const juce::String SonaroApplication::getApplicationVersion()
{
    return "1.0.0";
}

bool SonaroApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void SonaroApplication::anotherInstanceStarted(const juce::String&) {}

juce::File SonaroApplication::getImagesFolder()
{
    return juce::File(juce::String::fromUTF8(
        sonaro::ProgramFolder::pathFor(sonaro::DataPath::imagesFolder).c_str()));
}

void SonaroApplication::initialise(const juce::String&)
{
    // An installed program's files live in the user's data folder: made and seeded
    // before anything reads there.
    std::string dataFolderError;
    const bool dataFolderReady = sonaro::UserDataFolder::prepare(&dataFolderError);

    // The embedded browser first: its helper starts while the window is built.
    initialiseBrowserEngine();

    // Every Chinese text is drawn with the CJK typeface; without one the program still
    // runs, with boxes for the missing glyphs.
    sonaro::CjkTypeface::makeDefault(lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    // The settings written later (at the latest when the program quits) need their folder.
    sonaro::SettingsFile().createFolder();

    // A run that ended while the engine had the desktop switched over: give the
    // desktop back before the engine page can switch it over again.
    const auto restoreNotice = sonaro::giveDesktopBackAfterUnfinishedRun(
        *sonaro::SystemEndpoints::create(), sonaro::EngineRunningMarker::programFile(),
        sonaro::RestoreDevices::programFile());

    properties = std::make_unique<juce::ApplicationProperties>();
    sonaro::UserProperties::setUp(*properties);

    const auto imagesFolder = getImagesFolder();
    mainWindow = std::make_unique<MainWindow>(imagesFolder);
    tray = std::make_unique<MyTray>(mainWindow.get(), imagesFolder);
    if (!dataFolderReady)
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, juce::String::fromUTF8("提示"),
                                               juce::String::fromUTF8("无法使用用户数据文件夹，设置和录音无法保存：")
                                                   + juce::String::fromUTF8(dataFolderError.c_str()));
    if (restoreNotice)
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, juce::String::fromUTF8("提示"),
                                               *restoreNotice);
    commandManager.registerAllCommandsForTarget(this);

    // SIGTERM and SIGINT quit the same way as the tray menu's "退出".
    quitSignals = std::make_unique<sonaro::QuitSignals>([this] { systemRequestedQuit(); });
}

void SonaroApplication::shutdown()
{
    quitSignals.reset();
    mainWindow.reset();
    shutdownBrowserEngine();
}

void SonaroApplication::systemRequestedQuit()
{
    quit();
}
