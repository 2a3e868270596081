#include "app/MainWindow.h"

#include "app/MainWindowListener.h"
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

    sonaro::MainWindowListener::set(this);
    startThread();
}

SonaroApplication::MainWindow::~MainWindow()
{
    sonaro::MainWindowListener::clear(this);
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
    // The account's start-up work runs here once: the automatic login, and
    // without a session the online pages are shown logged out. (The hidden
    // online pages are made here too once the embedded browser exists.)
    if (!AccountSession::autoLogin(&sonaro::MainWindowListener::post))
        BrowserSession::deleteBrowserSession();
}
