#pragma once

#include "gui/TSFTextControl.h"

#include <string>

namespace Tessera
{

/** A read-out drawn with a bitmap font: the glyphs of `glyphs`, in that order, lie
    stacked in the font bitmap (side by side with option glyphsSideBySide). A character
    missing from the glyph string is left out and takes no room. The text is centred for
    `maxChars` characters. */
class TSFBitmapTextControl : public TSFTextControl
{
public:
    TSFBitmapTextControl(const CRect& size, int tag, TSFBitmapPtr background, unsigned options,
                         TSFBitmapPtr font, std::string glyphs, int maxChars, int spacing = 1);

    void draw(TSFDrawContext& context) override;
    int glyphWidth() const { return glyphW; }
    int glyphHeight() const { return glyphH; }
    /** Hidden: only the background is drawn. */
    void setShown(bool state);
    bool isShown() const { return shown; }

private:
    TSFBitmapPtr font;
    std::string glyphs;
    int maxChars;
    int spacing;
    int glyphW = 0;
    int glyphH = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool shown = true;
};

} // namespace Tessera
