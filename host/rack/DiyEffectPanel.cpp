/*
 * Gives its whole area to the rack window and relays messages in two directions, with the message
 * code alone choosing the way.
 */
#include "rack/DiyEffectPanel.h"

#include "settings/MyMessage.h"

namespace sonaro
{

DiyEffectPanel::DiyEffectPanel(const RackFolders& folders, juce::ApplicationProperties* properties,
                               RackPrompts& prompts, juce::MessageListener& engine)
    : enginePage(engine), hostWindow(folders, properties, prompts, *this)
{
    setName("DiyEffectPanel");
    addAndMakeVisible(hostWindow);
}

void DiyEffectPanel::resized()
{
    hostWindow.setBounds(getLocalBounds());
}

void DiyEffectPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    // Code 3 goes down at once as the same object. Code 37 is rebuilt, because postMessage takes
    // ownership of the object it is given.
    if (m->code == 3)
        hostWindow.handleMessage(message);
    else if (m->code == 37)
        enginePage.postMessage(new MyMessage(37, m->intValue, m->text1, m->text2, m->point));
}

} // namespace sonaro
