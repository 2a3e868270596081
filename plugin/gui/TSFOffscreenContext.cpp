/*
 * Gives a drawing context a picture the size of an area and offsets it by the area's corner.
 * Drawing comes first, then copyTo puts the picture at that corner in the destination.
 */
#include "gui/TSFOffscreenContext.h"

namespace Tessera
{

TSFOffscreenContext::TSFOffscreenContext(const CRect& area)
    : detail::OffscreenPicture{Platform::PixelImage(area.width(), area.height())},
      TSFDrawContext(offscreenImage), area(area)
{
    setOffset({area.left, area.top});
}

void TSFOffscreenContext::copyTo(TSFDrawContext& dest)
{
    dest.canvas().drawImage(offscreenImage, 0, 0, area.width(), area.height(), area.left, area.top,
                            false);
}

} // namespace Tessera
