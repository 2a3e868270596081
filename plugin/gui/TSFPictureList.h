#pragma once

#include "gui/TSFBitmap.h"

#include <functional>
#include <map>

namespace Tessera
{

/** The editor's bitmaps by resource number, made on first use by a painter function
    (the effect's own art) and kept for the editor's life. */
class TSFPictureList
{
public:
    /** Draws bitmap `id`; an empty picture means there is no such bitmap. */
    using Painter = std::function<Platform::PixelImage(int id)>;

    explicit TSFPictureList(Painter painter) : painter(std::move(painter)) {}

    /** The bitmap, or null when the painter has none of that number. */
    TSFBitmapPtr getBitmap(int id);

private:
    Painter painter;
    std::map<int, TSFBitmapPtr> bitmaps;
};

} // namespace Tessera
