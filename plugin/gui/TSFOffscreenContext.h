#pragma once

#include "gui/TSFDrawContext.h"

namespace Tessera
{

namespace detail
{
/** The picture of an offscreen context; a base so that it exists before the context. */
struct OffscreenPicture
{
    Platform::PixelImage offscreenImage;
};
} // namespace detail

/** A drawing context on a picture of its own, for drawing a view away from the screen
    and copying the result in one step. Its picture covers `area` (editor coordinates). */
class TSFOffscreenContext : private detail::OffscreenPicture, public TSFDrawContext
{
public:
    explicit TSFOffscreenContext(const CRect& area);

    /** Copies the whole picture to its area in dest. */
    void copyTo(TSFDrawContext& dest);
    const CRect& getArea() const { return area; }

private:
    CRect area;
};

} // namespace Tessera
