#pragma once

#include <cstdint>
#include <vector>

namespace Tessera::Platform
{

/** A picture in memory: width x height pixels, each a 32-bit word 0xAARRGGBB with the
    colour premultiplied by alpha, rows one after the other without padding. This is the
    layout the canvas draws into and the window shows. Not shared between threads. */
class PixelImage
{
public:
    PixelImage() = default;
    PixelImage(int width, int height, std::uint32_t fill = 0)
        : w(width > 0 ? width : 0), h(height > 0 ? height : 0), pixels(std::size_t(w) * h, fill)
    {
    }

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return pixels.empty(); }
    /** Bytes from one row to the next. */
    int stride() const { return w * 4; }
    std::uint32_t* data() { return pixels.data(); }
    const std::uint32_t* data() const { return pixels.data(); }

    /** The pixel at (x, y); 0 outside the picture. */
    std::uint32_t at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < w && y < h ? pixels[std::size_t(y) * w + x] : 0;
    }

private:
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace Tessera::Platform
