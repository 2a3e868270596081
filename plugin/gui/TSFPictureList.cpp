/*
 * Caches painted bitmaps by number, so later calls share the same one. An empty picture is not
 * stored, and the painter is asked again next time.
 */
#include "gui/TSFPictureList.h"

namespace Tessera
{

TSFBitmapPtr TSFPictureList::getBitmap(int id)
{
    if (auto it = bitmaps.find(id); it != bitmaps.end())
        return it->second;
    if (!painter)
        return nullptr;
    auto bitmap = std::make_shared<TSFBitmap>();
    bitmap->id = id;
    bitmap->image = painter(id);
    if (bitmap->image.empty())
        return nullptr;
    bitmaps[id] = bitmap;
    return bitmap;
}

} // namespace Tessera
