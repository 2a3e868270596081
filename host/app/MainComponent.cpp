#include "app/MainComponent.h"

#include "settings/MyMessage.h"

MainComponent::MainComponent(const juce::File& imagesFolder)
{
    // The left strip first: the right panel's pages start worker threads, and the strip
    // only needs the right panel once the user can click.
    leftPanel = std::make_unique<LeftPanel>(imagesFolder, *this);
    rightPanel = std::make_unique<RightPanel>(*this);
    leftPanel->setPageListener(rightPanel.get());
    addAndMakeVisible(*leftPanel);
    addAndMakeVisible(*rightPanel);
    setSize(850, 800);
}

// Members go in reverse order: the pages first, then the strip.
MainComponent::~MainComponent() = default;

void MainComponent::resized()
{
    leftPanel->setBounds(0, 0, leftWidth, getHeight());
    rightPanel->setBounds(leftWidth, 0, getWidth() - leftWidth, getHeight());
}

void MainComponent::handleMessage(const juce::Message& message)
{
    if (auto* myMessage = dynamic_cast<const MyMessage*>(&message))
        if (myMessage->code == 35)
            leftPanel->showNotice(myMessage->text1);
}
