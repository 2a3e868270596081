#include "cloud/Portrait.h"

Portrait::Portrait(const juce::File& imagesFolder)
    : portraitImage(juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("portrait.png"))),
      greyPortraitImage(
          juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("portrait_grey.png")))
{
}

void Portrait::setLoggedIn(bool shouldBeLoggedIn)
{
    loggedIn = shouldBeLoggedIn;
    repaint();
}

void Portrait::paint(juce::Graphics& g)
{
    // The picture's 50 x 50 top-left area, drawn as a 30 x 30 square.
    const auto& image = loggedIn ? portraitImage : greyPortraitImage;
    g.drawImage(image, 19, 10, 30, 30, 0, 0, 50, 50);
}
