// Draws the program's pictures into a folder: sonaro_art <images folder>.
// Runs at build time; exits non-zero when a picture cannot be written or no CJK font
// is there to draw the labels.

#include "app/CjkTypeface.h"
#include "app/art/AppArt.h"

#include <iostream>

int main(int argc, char* argv[])
{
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
