#pragma once

#include "platform/gui/PixelImage.h"

#include <memory>

namespace Tessera
{

/** A bitmap of the editor: a picture identified by its resource number, shared between
    the controls that show it. */
struct TSFBitmap
{
    int id = 0;
    Platform::PixelImage image;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

using TSFBitmapPtr = std::shared_ptr<const TSFBitmap>;

} // namespace Tessera
