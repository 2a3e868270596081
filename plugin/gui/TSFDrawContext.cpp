/*
 * Draws on the caller's picture through a canvas bound to it at construction. Offset and clip are
 * canvas state that affects later drawing, so set the offset first, then the clip.
 */
#include "gui/TSFDrawContext.h"

namespace Tessera
{

TSFDrawContext::TSFDrawContext(Platform::PixelImage& target)
    : target(target), painter(Platform::Canvas::create(target))
{
}

TSFDrawContext::~TSFDrawContext() = default;

void TSFDrawContext::setOffset(CPoint o)
{
    offset = o;
    // The sign is reversed: with offset (100, 60), editor point (100, 60) lands at picture point
    // (0, 0).
    painter->setOrigin(-o.x, -o.y);
}

void TSFDrawContext::setClip(const CRect& r)
{
    // An empty intersection passed here therefore removes the limit; it does not suppress drawing.
    if (r.empty())
        painter->resetClip();
    else
        painter->clipTo(r.pixels());
}

void TSFDrawContext::drawBitmap(const TSFBitmap& bitmap, const CRect& dest, CPoint source,
                                bool transparent)
{
    painter->drawImage(bitmap.image, source.x, source.y, dest.width(), dest.height(), dest.left,
                       dest.top, transparent);
}

void TSFDrawContext::fillRect(const CRect& r, std::uint32_t colour)
{
    painter->fillRect(r.pixels(), Platform::Paint::solid(colour));
}

void TSFDrawContext::drawText(const std::string& text, const CRect& r, std::uint32_t colour,
                              double size, Platform::Canvas::Align align, bool bold)
{
    painter->text(text, r.pixels(), colour, size, align, bold);
}

} // namespace Tessera
