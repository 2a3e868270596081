/*
 * Stacks five pages in the same area and switches between them by visibility alone. A posted
 * message's code is looked up in pageFor, and the result decides which page is shown.
 */
#include "app/RightPanel.h"

#include "settings/MyMessage.h"

RightPanel::RightPanel(juce::MessageListener& noticeListener) : downloadPanel(noticeListener)
{
    // The only page added visible, so the one-visible-page rule holds from the start.
    addAndMakeVisible(vstHostPanel);
    addChildComponent(assistSoundPanel);
    addChildComponent(recordStudioPanel);
    addChildComponent(newsPanel);
    addChildComponent(downloadPanel);
}

RightPanel::~RightPanel() = default;

void RightPanel::resized()
{
    // Hidden pages are sized too, so showing one later needs no layout.
    for (auto* page : getChildren())
        page->setBounds(getLocalBounds());
}

void RightPanel::handleMessage(const juce::Message& message)
{
    if (auto* myMessage = dynamic_cast<const MyMessage*>(&message))
        showPageFor(myMessage->code);
}

juce::Component* RightPanel::pageFor(int messageCode)
{
    switch (messageCode)
    {
    case 4:
        return &recordStudioPanel;
    case 5:
        return &assistSoundPanel;
    case 6:
        return &vstHostPanel;
    case 7:
        return &newsPanel;
    case 30:
        return &downloadPanel;
    default:
        return nullptr;
    }
}

bool RightPanel::showPageFor(int messageCode)
{
    auto* page = pageFor(messageCode);
    // Tested before anything is hidden; otherwise an unknown code would leave the panel blank.
    if (page == nullptr)
        return false;
    for (auto* child : getChildren())
        child->setVisible(false);
    page->setVisible(true);
    return true;
}
