// Draws the program's pictures into a folder: sonaro_art <images folder>;
// sonaro_art --icon <size> <file.png> draws only its icon at that size.
// Runs at build time; exits non-zero when a picture cannot be written or no CJK font
// is there to draw the labels.

#include "app/CjkTypeface.h"
#include "app/art/AppArt.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc == 4 && juce::String(argv[1]) == "--icon")
    {
        const int size = juce::String(argv[2]).getIntValue();
        const juce::File file(juce::String::fromUTF8(argv[3]));
        juce::FileOutputStream out(file);
        const bool written = size > 0 && out.openedOk() && out.setPosition(0) && out.truncate().wasOk() &&
                             juce::PNGImageFormat().writeImageToStream(sonaro::AppArt::appIcon(size), out);
        if (!written)
            std::cerr << "sonaro_art: cannot write the icon " << argv[3] << "\n";
        return written ? 0 : 1;
    }
    if (argc != 2)
    {
        std::cerr << "usage: sonaro_art <images folder>\n";
        return 2;
    }
    int status = 0;
    {
        auto typeface = sonaro::CjkTypeface::load();
        if (typeface == nullptr)
        {
            std::cerr << "sonaro_art: no CJK font found for the labels\n";
            status = 1;
        }
        else if (!sonaro::AppArt::writeAll(juce::File(juce::String::fromUTF8(argv[1])), typeface))
        {
            std::cerr << "sonaro_art: cannot write the pictures into " << argv[1] << "\n";
            status = 1;
        }
    }
    juce::DeletedAtShutdown::deleteAll();
    return status;
}
