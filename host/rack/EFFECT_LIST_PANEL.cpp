/*
 * Gives its whole area to the effect list and relays the list's message upwards.
 */
#include "rack/EFFECT_LIST_PANEL.h"

#include "settings/MyMessage.h"

namespace sonaro
{

EFFECT_LIST_PANEL::EFFECT_LIST_PANEL(EffectLibrary library, SettingsFile settings, RackPrompts& prompts,
                                     juce::MessageListener& engine)
    : enginePage(engine), effects(std::move(library), std::move(settings), prompts, *this)
{
    setName("EFFECT_LIST_PANEL");
    addAndMakeVisible(effects);
}

void EFFECT_LIST_PANEL::resized()
{
    effects.setBounds(getLocalBounds());
}

void EFFECT_LIST_PANEL::handleMessage(const juce::Message& message)
{
    // A new message is made because postMessage takes ownership. It carries text1 alone, with 0 as
    // its number; messages of another type or code are dropped.
    if (const auto* m = dynamic_cast<const MyMessage*>(&message); m != nullptr && m->code == 3)
        enginePage.postMessage(new MyMessage(3, 0, m->text1));
}

} // namespace sonaro
