/*
 * Loads the three rack pictures once at construction and draws a substitute for one that cannot be
 * loaded.
 */
#include "rack/RackArt.h"

namespace sonaro
{

namespace
{
// A missing or undecodable file gives an invalid image; draw runs in that case alone.
juce::Image loadOr(const juce::File& file, std::function<juce::Image()> draw)
{
    auto image = juce::ImageFileFormat::loadFrom(file);
    return image.isValid() ? image : draw();
}

juce::Image drawBackground()
{
    // The last argument clears the image, so the corners outside the rounded shape stay
    // transparent.
    juce::Image image(juce::Image::ARGB, 150, 60, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff6d67a), 0, 0, juce::Colour(0xffb8862b), 0, 60, false));
    g.fillRoundedRectangle(0, 0, 150, 60, 6.0f);
    g.setColour(juce::Colour(0xff7a5a1c));
    // The half-pixel inset keeps the 1 pixel line whole: centred on 0.5 and 149.5, it covers 0 to
    // 150 across.
    g.drawRoundedRectangle(0.5f, 0.5f, 149.0f, 59.0f, 6.0f, 1.0f);
    return image;
}

juce::Image drawPin(bool isInput)
{
    juce::Image image(juce::Image::ARGB, 16, 16, true);
    juce::Graphics g(image);
    g.setColour(isInput ? juce::Colour(0xff3a7bd5) : juce::Colour(0xff2e9d5b));
    g.fillEllipse(1, 1, 14, 14);
    g.setColour(juce::Colours::white);
    // The ring's centre line runs from 1.5 to 14.5, so with its 1.5 stroke it spans 0.75 to 15.25
    // and fits the 16 pixels.
    g.drawEllipse(1.5f, 1.5f, 13.0f, 13.0f, 1.5f);
    return image;
}
} // namespace

RackArt::RackArt(juce::File images)
    : background(loadOr(images.getChildFile("golden-background.png"), drawBackground)),
      inputPin(loadOr(images.getChildFile("input-pin.png"), [] { return drawPin(true); })),
      outputPin(loadOr(images.getChildFile("output-pin.png"), [] { return drawPin(false); }))
{
}

} // namespace sonaro
