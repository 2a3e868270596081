#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The typeface that draws the program's Chinese text.

    JUCE's Linux font list skips font collections and substitutes no glyphs from other
    fonts, so a CJK font is read from its file into memory and made the look-and-feel's
    default sans-serif typeface. The font file and the face inside a collection are
    settings of the build (SONARO_CJK_FONT, SONARO_CJK_FONT_FACE). */
class CjkTypeface
{
public:
    /** The build's CJK font, else the first of a few fallbacks that exists; null when
        none can be read. */
    static juce::Typeface::Ptr load();

    /** Reads the font in file; for a font collection (.ttc) the face faceIndex. Null when
        the file cannot be read or holds no such face. */
    static juce::Typeface::Ptr loadFile(const juce::File& file, int faceIndex);

    /** Makes face faceIndex of a font collection its first face, in place, so that a
        reader of the first face reads that one. Data that is not a collection is left
        alone (true for faceIndex 0 only). False when the collection is cut short or has
        no such face; the data is then unchanged. */
    static bool selectCollectionFace(juce::MemoryBlock& fontData, int faceIndex);

    /** Loads the typeface and makes it lookAndFeel's default sans-serif typeface.
        Returns false, leaving lookAndFeel as it was, when no CJK font could be read. */
    static bool makeDefault(juce::LookAndFeel& lookAndFeel);
};

} // namespace sonaro
