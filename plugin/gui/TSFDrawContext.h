#pragma once

#include "gui/CGeometry.h"
#include "gui/TSFBitmap.h"
#include "platform/gui/Canvas.h"

#include <memory>
#include <string>

namespace Tessera
{

/** Drawing of views into a picture: bitmaps (whole or a part), text, shapes. Editor
    coordinates, moved by the context's offset (an offscreen context draws a control at
    its own origin). Thread: the host's user-interface thread. */
class TSFDrawContext
{
public:
    /** Draws into target, which must outlive the context. */
    explicit TSFDrawContext(Platform::PixelImage& target);
    virtual ~TSFDrawContext();

    Platform::PixelImage& getImage() { return target; }
    Platform::Canvas& canvas() { return *painter; }

    /** Editor point (x, y) is drawn at (x - offset.x, y - offset.y) of the picture. */
    void setOffset(CPoint offset);
    CPoint getOffset() const { return offset; }
    /** Drawing is limited to r (editor coordinates) until the next call; empty: no limit.
        Setting the offset lifts the limit. */
    void setClip(const CRect& r);

    /** The part of bitmap at (sx, sy) of dest's size to dest; transparent: blended. */
    void drawBitmap(const TSFBitmap& bitmap, const CRect& dest, CPoint source, bool transparent);
    void fillRect(const CRect& r, std::uint32_t colour);
    void drawText(const std::string& text, const CRect& r, std::uint32_t colour, double size,
                  Platform::Canvas::Align align, bool bold = false);

private:
    Platform::PixelImage& target;
    std::unique_ptr<Platform::Canvas> painter;
    CPoint offset;
};

} // namespace Tessera
