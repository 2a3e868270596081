#pragma once

#include "rack/MainHostWindow.h"

namespace sonaro
{

/** The rack page: one MainHostWindow filling it. Message 3 from the engine
    page goes down to the window; 37 from the window goes up to the engine
    page. Built once with the engine page; message thread. */
class DiyEffectPanel : public juce::Component, public juce::MessageListener
{
public:
    DiyEffectPanel(const RackFolders& folders, juce::ApplicationProperties* properties, RackPrompts& prompts,
                   juce::MessageListener& enginePage);

    MainHostWindow& window() { return hostWindow; }

    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    juce::MessageListener& enginePage;
    MainHostWindow hostWindow;
};

} // namespace sonaro
