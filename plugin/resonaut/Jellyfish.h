#pragma once

#include "gui/CGeometry.h"
#include "gui/TSFBitmap.h"

namespace Tessera
{

class TSFDrawContext;

/** One animated figure beside the filter display: a strip of frames played at a speed
    the filter settings choose. */
class Jellyfish
{
public:
    Jellyfish(CPoint topLeft, TSFBitmapPtr strip, int frames);

    /** Advances by `speed` frames (fractions add up); true when the frame shown changed. */
    bool advance(double speed);
    int frame() const { return int(phase) % frames; }
    CRect rect() const;
    void draw(TSFDrawContext& context) const;

private:
    CPoint topLeft;
    TSFBitmapPtr strip;
    int frames;
    int frameHeight;
    double phase = 0.0;
};

} // namespace Tessera
