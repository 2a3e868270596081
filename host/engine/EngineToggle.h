#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace sonaro
{

/** The engine's switch: "engine-switch-on.png" or "engine-switch-off.png"
    from the images folder and the caption "音效引擎开关" beside it. A click
    flips it, asks the host panel to start (message 25) or to stop (26) the
    engine and shows what happens in a bubble for a second; the host panel
    sets it to what the engine thread answers. */
class EngineToggle : public juce::Button
{
public:
    EngineToggle(const juce::File& imagesFolder, juce::MessageListener& hostPanel);
    ~EngineToggle() override;

    /** Shows the engine as running or not. */
    void setOn(bool on);
    bool isOn() const { return on; }

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void clicked() override;

private:
    juce::MessageListener& hostPanel;
    juce::Image onImage, offImage;
    std::unique_ptr<juce::BubbleMessageComponent> bubble;
    bool on = false;
};

} // namespace sonaro
