#pragma once

#include "gui/detail/TSFSliderBase.h"

namespace Tessera
{

/** A vertical slider: a handle bitmap moving over the background. */
class TSFVerticalSlider : public detail::TSFSliderBase
{
public:
    TSFVerticalSlider(const CRect& size, int tag, TSFBitmapPtr handle, unsigned style = 0)
        : TSFSliderBase(size, tag, std::move(handle), false, style)
    {
    }
};

} // namespace Tessera
