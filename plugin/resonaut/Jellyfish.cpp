/*
 * Plays a vertical strip of frames: advance moves a fractional phase, and draw copies the slice
 * that its whole part selects.
 */
#include "resonaut/Jellyfish.h"

#include "gui/TSFDrawContext.h"

#include <cmath>

namespace Tessera
{

// The height is taken from the members, because the parameter strip has been moved from and the
// parameter frames may be 0.
Jellyfish::Jellyfish(CPoint topLeft, TSFBitmapPtr strip, int frames)
    : topLeft(topLeft), strip(std::move(strip)), frames(frames > 0 ? frames : 1),
      frameHeight(this->strip ? this->strip->height() / this->frames : 0)
{
}

bool Jellyfish::advance(double speed)
{
    const int before = frame();
    // With 4 frames, 3.5 plus 1 wraps to 0.5; a negative remainder is lifted back into range
    // below.
    phase = std::fmod(phase + speed, double(frames));
    if (phase < 0.0)
        phase += frames;
    return frame() != before;
}

CRect Jellyfish::rect() const
{
    return CRect::at(topLeft.x, topLeft.y, strip ? strip->width() : 0, frameHeight);
}

void Jellyfish::draw(TSFDrawContext& context) const
{
    if (strip)
        context.drawBitmap(*strip, rect(), {0, frame() * frameHeight}, true);
}

} // namespace Tessera
