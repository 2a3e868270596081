#pragma once

#include "platform/gui/Canvas.h"

#include <algorithm>

namespace Tessera
{

/** A point in editor coordinates (pixels, origin at the editor's top-left corner). */
struct CPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

/** A rectangle in editor coordinates; right and bottom lie just outside it. */
struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static CRect at(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    CRect united(const CRect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    CRect intersected(const CRect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    Platform::PixelRect pixels() const { return {left, top, width(), height()}; }
    bool operator==(const CRect&) const = default;
};

} // namespace Tessera
