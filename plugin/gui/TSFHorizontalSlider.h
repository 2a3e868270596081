#pragma once

#include "gui/detail/TSFSliderBase.h"

namespace Tessera
{

/** A horizontal slider: a handle bitmap moving over the background. */
class TSFHorizontalSlider : public detail::TSFSliderBase
{
public:
    TSFHorizontalSlider(const CRect& size, int tag, TSFBitmapPtr handle,
                        unsigned style = growsWithCoordinate)
        : TSFSliderBase(size, tag, std::move(handle), true, style)
    {
    }
};

} // namespace Tessera
