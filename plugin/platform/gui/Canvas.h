#pragma once

#include "platform/gui/PixelImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessera::Platform
{

/** A rectangle in pixels: left, top, width, height. */
struct PixelRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
};

/** How a shape is filled: one colour, or a gradient from `from` to `to` (top to bottom,
    or left to right when `horizontal`). Colours are 0xAARRGGBB, not premultiplied. */
struct Paint
{
    std::uint32_t from = 0xFF000000;
    std::uint32_t to = 0xFF000000;
    bool horizontal = false;

    static Paint solid(std::uint32_t colour) { return {colour, colour, false}; }
    static Paint vertical(std::uint32_t top, std::uint32_t bottom) { return {top, bottom, false}; }
    static Paint across(std::uint32_t left, std::uint32_t right) { return {left, right, true}; }
};

/** Software drawing into a PixelImage: shapes, lines, text and other pictures, always
    blended over what is there. Coordinates are pixels of the target with (0, 0) at its
    top-left corner; an origin moves them. The drawing happens when each call returns.
    Not shared between threads. */
class Canvas
{
public:
    enum class Align
    {
        left,
        centre,
        right
    };

    /** A canvas on target, which must outlive it. */
    static std::unique_ptr<Canvas> create(PixelImage& target);

    virtual ~Canvas() = default;

    /** Every following coordinate is moved by (x, y). */
    virtual void setOrigin(int x, int y) = 0;
    /** Drawing is limited to r (in moved coordinates) until resetClip. */
    virtual void clipTo(const PixelRect& r) = 0;
    virtual void resetClip() = 0;

    /** Replaces the pixels of r by the colour (no blending); 0 makes them transparent. */
    virtual void clear(const PixelRect& r, std::uint32_t colour) = 0;
    virtual void fillRect(const PixelRect& r, const Paint& paint) = 0;
    virtual void fillRoundedRect(const PixelRect& r, double radius, const Paint& paint) = 0;
    virtual void strokeRoundedRect(const PixelRect& r, double radius, std::uint32_t colour,
                                   double width) = 0;
    virtual void fillEllipse(double cx, double cy, double rx, double ry, const Paint& paint) = 0;
    virtual void strokeEllipse(double cx, double cy, double rx, double ry, std::uint32_t colour,
                               double width) = 0;
    virtual void line(double x1, double y1, double x2, double y2, std::uint32_t colour,
                      double width) = 0;
    /** Connected segments through the points (x0, y0, x1, y1, ...). */
    virtual void polyline(const std::vector<float>& xy, std::uint32_t colour, double width) = 0;
    /** The area between the polyline and the horizontal line at baseline. */
    virtual void fillUnder(const std::vector<float>& xy, double baseline, const Paint& paint) = 0;
    /** UTF-8 text in a sans-serif face, vertically centred in r. */
    virtual void text(const std::string& utf8, const PixelRect& r, std::uint32_t colour,
                      double size, Align align, bool bold) = 0;
    /** Copies the w x h block of source at (sx, sy) to (dx, dy), blended over the target
        when blend is set, else replacing it. */
    virtual void drawImage(const PixelImage& source, int sx, int sy, int w, int h, int dx, int dy,
                           bool blend) = 0;
};

} // namespace Tessera::Platform
