#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace sonaro
{

/** The program's own pictures, drawn in code: the left strip's ten button pictures,
    the window and tray icons, the two portrait pictures and the download box's four, under the file names the
    program reads from its "images" folder. */
class AppArt
{
public:
    struct Picture
    {
        juce::String fileName;
        juce::Image image;
    };

    /** Every picture; labels are drawn with labelTypeface (CJK text needs a CJK face). */
    static std::vector<Picture> drawAll(juce::Typeface::Ptr labelTypeface);

    /** The program's icon, size x size pixels (desktop icons of each size). */
    static juce::Image appIcon(int size);

    /** Writes every picture as PNG into folder; false if one could not be written. */
    static bool writeAll(const juce::File& folder, juce::Typeface::Ptr labelTypeface);
};

} // namespace sonaro
