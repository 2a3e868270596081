/*
 * Draws a parameter's text by copying one cell per character out of a font bitmap. The constructor
 * works out the cell size and the offsets once, from the number of glyphs and the direction they
 * lie in; draw then finds each character in the glyph string and turns its place there into a
 * source point in the bitmap.
 */
#include "gui/TSFBitmapTextControl.h"

#include "gui/TSFDrawContext.h"

namespace Tessera
{

TSFBitmapTextControl::TSFBitmapTextControl(const CRect& size, int tag, TSFBitmapPtr background,
                                           unsigned options, TSFBitmapPtr fontBitmap,
                                           std::string glyphString, int maxChars, int spacing)
    : TSFTextControl(size, tag, std::move(background), options), font(std::move(fontBitmap)),
      glyphs(std::move(glyphString)), maxChars(maxChars), spacing(spacing)
{
    const int count = int(glyphs.size());
    if (font && count > 0)
    {
        if (options & glyphsSideBySide)
        {
            glyphW = font->width() / count;
            glyphH = font->height();
        }
        else
        {
            glyphW = font->width();
            glyphH = font->height() / count;
        }
    }
    // Centres a full line, so shorter text starts at the same left edge: width 60 with 6 cells of
    // 7 pixels and spacing 1 gives (60 - 48) / 2 = 6.
    offsetX = (size.width() - (glyphW + spacing) * maxChars) / 2;
    offsetY = (size.height() - glyphH) / 2;
}

void TSFBitmapTextControl::setShown(bool state)
{
    if (state != shown)
    {
        shown = state;
        setDirty();
    }
}

void TSFBitmapTextControl::draw(TSFDrawContext& context)
{
    drawBackground(context);
    if (!font || !shown || !getParameter())
        return;
    const std::string text = shownText();
    const CRect& r = getViewSize();
    const bool sideBySide = (getOptions() & glyphsSideBySide) != 0;
    int advance = 0;
    int drawn = 0;
    for (char c : text)
    {
        if (drawn >= maxChars)
            break;
        // The first match decides the cell. A character that is not found does not count towards
        // maxChars either.
        const std::size_t index = glyphs.find(c);
        if (index == std::string::npos)
            continue;
        const CPoint source =
            sideBySide ? CPoint{int(index) * glyphW, 0} : CPoint{0, int(index) * glyphH};
        const int x = r.left + offsetX + advance, y = r.top + offsetY;
        context.drawBitmap(*font, CRect::at(x, y, glyphW, glyphH), source,
                           (getOptions() & transparentText) != 0);
        advance += glyphW + spacing;
        ++drawn;
    }
}

} // namespace Tessera
