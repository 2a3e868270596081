#include "app/MainWindow.h"

#include "settings/MainWindowListener.h"
#include "browser/AccountDialog.h"
#include "browser/BrowserEngine.h"
#include "browser/BrowserWindows.h"
#include "cloud/ServiceConfig.h"
#include "cloud/AccountSession.h"
#include "cloud/BrowserSession.h"
#include "settings/MyMessage.h"

SonaroApplication::MainWindow::MainWindow(const juce::File& imagesFolder)
    : DocumentWindow(juce::String::fromUTF8("Sonaro音效平台 V1.3"),
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                         juce::ResizableWindow::backgroundColourId),
                     DocumentWindow::allButtons, true),
      Thread("loginThread")
{
    icon = juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("win-icon.png"));
    setIcon(icon);
    setUsingNativeTitleBar(true);
    setContentOwned(new MainComponent(imagesFolder), true);

    tooltipWindow.setAlpha(0.8f);
    tooltipWindow.setColour(juce::TooltipWindow::textColourId, juce::Colours::white);

    setResizable(true, true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);

    // The account dialogs are the embedded browser's; its long-lived pages are
    // children of this window's native window.
    getMainComponent().getLeftPanel().getPortrait().openAccountDialog = &runAccountDialog;
    if (auto* peer = getPeer())
        nativeWindow = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();

    sonaro::MainWindowListener::set(this);
    startThread();
}

SonaroApplication::MainWindow::~MainWindow()
{
    sonaro::MainWindowListener::clear(this);
    releaseBrowserWindows(nativeWindow);
    clearContentComponent();
    stopThread(-1);
}

MainComponent& SonaroApplication::MainWindow::getMainComponent()
{
    return *static_cast<MainComponent*>(getContentComponent());
}

void SonaroApplication::MainWindow::closeButtonPressed()
{
    // The program goes on in the tray.
    setVisible(false);
}

void SonaroApplication::MainWindow::handleMessage(const juce::Message& message)
{
    auto* myMessage = dynamic_cast<const MyMessage*>(&message);
    if (myMessage == nullptr)
        return;
    switch (myMessage->code)
    {
    case 29:
        getMainComponent().getLeftPanel().setLoggedIn(myMessage->intValue != 0);
        break;
    case 31:
        if (myMessage->intValue == 1 || myMessage->intValue == 2)
            getMainComponent().getRightPanel().getDownloadPanel().requestDownload(
                myMessage->intValue, myMessage->text1, myMessage->text2);
        break;
    default:
        break;
    }
}

void SonaroApplication::MainWindow::run()
{
    // The account's start-up work runs here once: the hidden online pages
    // (shown later by their panels), then, once the shop pages have their
    // documents, the automatic login; without a session the online pages are
    // shown logged out.
    const auto& config = ServiceConfig::get();
    const juce::Rectangle<int> hidden(100, 0, 700, 800);
    createBrowser(nativeWindow, hidden, BrowserWindows::downloadSound,
                  config.serviceBaseAddress() + "/down-sound");
    createBrowser(nativeWindow, hidden, BrowserWindows::news, config.forumAddress());
    createBrowser(nativeWindow, hidden, BrowserWindows::downloadEffect,
                  config.serviceBaseAddress() + "/down-effect");
    // Polled every 30 ms; a helper that is missing or gone is not waited for.
    while (!threadShouldExit() && !onlinePagesReady())
    {
        auto* host = browserHost();
        if (host == nullptr || !host->isRunning())
            break;
        wait(30);
    }
    if (threadShouldExit())
        return;
    if (!AccountSession::autoLogin(&sonaro::MainWindowListener::post))
        BrowserSession::deleteBrowserSession();
}
