#pragma once

#include <juce_graphics/juce_graphics.h>

namespace sonaro::test
{

/** Writes a picture of one colour as PNG. */
inline bool writeSolidPng(const juce::File& file, juce::Colour colour, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

/** A fresh empty folder that goes away with the object. */
class TempFolder
{
public:
    TempFolder() : folder(juce::File::createTempFile("sonaro-test")) { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    const juce::File folder;
};

} // namespace sonaro::test
