/*
 * Draws the engine's switch and turns a click into a request to the host panel. The state shown is
 * first only the user's wish: clicked() flips it and posts the message, and setOn() later puts it
 * right from outside. setOn() itself posts nothing, so correcting the picture never asks for
 * another start or stop.
 */
#include "engine/EngineToggle.h"

#include "settings/MyMessage.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace sonaro
{

// A picture that cannot be loaded leaves an invalid image, which paintButton() answers with its
// plain drawing.
EngineToggle::EngineToggle(const juce::File& imagesFolder, juce::MessageListener& hostPanel_)
    : juce::Button(juce::String::fromUTF8("音效引擎开关")),
      hostPanel(hostPanel_),
      onImage(juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("engine-switch-on.png"))),
      offImage(juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("engine-switch-off.png")))
{
    setName("engineToggle");
}

void EngineToggle::setOn(bool shouldBeOn)
{
    on = shouldBeOn;
    repaint();
}

void EngineToggle::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const auto& image = on ? onImage : offImage;
    if (image.isValid())
        g.drawImage(image, {0.0f, 0.0f, 120.0f, 50.0f}, juce::RectanglePlacement::stretchToFit);
    else
    {
        // Without the pictures: the same switch drawn plainly.
        g.setColour(on ? juce::Colour(0xff39c0d0) : juce::Colour(0xff5a6268));
        // The track runs from x = 10 to 74; the knob, 24 wide, sits at 13 or at 47 and so keeps 3
        // pixels from either end.
        g.fillRoundedRectangle(10.0f, 10.0f, 64.0f, 30.0f, 15.0f);
        g.setColour(juce::Colours::white);
        g.fillEllipse(on ? 47.0f : 13.0f, 13.0f, 24.0f, 24.0f);
    }
    auto caption = on ? juce::Colour(0xff39c0d0) : juce::Colour(0xff8a9298);
    if (highlighted)
        caption = caption.brighter(0.8f);
    g.setColour(caption);
    g.setFont(14.0f);
    g.drawText(getButtonText(), 85, 0, 95, 50, juce::Justification::centredLeft);
}

void EngineToggle::clicked()
{
    // Flipped before the message is chosen: a switch that was off is now on and sends 25.
    setOn(!on);
    hostPanel.postMessage(new MyMessage(on ? 25 : 26));
    if (auto* parent = getParentComponent())
    {
        if (bubble == nullptr)
            bubble = std::make_unique<juce::BubbleMessageComponent>();
        // Added hidden, as showAt() makes it visible; it needs the parent first, since it is
        // placed in the parent's area.
        parent->addChildComponent(*bubble);
        juce::AttributedString text;
        text.append(juce::String::fromUTF8(on ? "正在打开音效引擎..." : "正在关闭音效引擎..."), juce::Font(14.0f),
                    juce::Colours::white);
        // Hidden again after a second; the switch keeps it for the next click.
        bubble->showAt(this, text, 1000, true, false);
    }
}

// Deleting the bubble also takes it out of the parent's children.
EngineToggle::~EngineToggle() = default;

} // namespace sonaro
