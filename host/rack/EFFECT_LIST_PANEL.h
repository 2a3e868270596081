#pragma once

#include "rack/effect_list.h"

namespace sonaro
{

/** Wraps the effect library list, filling its bounds, and passes its
    message 3 on to the engine page. */
class EFFECT_LIST_PANEL : public juce::Component, public juce::MessageListener
{
public:
    EFFECT_LIST_PANEL(EffectLibrary library, SettingsFile settings, RackPrompts& prompts,
                      juce::MessageListener& enginePage);

    effect_list& list() { return effects; }

    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    juce::MessageListener& enginePage;
    effect_list effects;
};

} // namespace sonaro
