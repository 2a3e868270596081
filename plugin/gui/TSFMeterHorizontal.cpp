/*
 * Turns timed amplitudes into a falling level and a held peak, both in decibels, and draws them
 * from two bitmaps. setLevel() does all the timing and stores pixel positions; draw() only reads
 * those. A repaint is requested only when a position changes.
 */
#include "gui/TSFMeterHorizontal.h"

#include "gui/TSFDrawContext.h"
#include "gui/TSFMeterIndex.h"
#include "params/TSFParameterBase.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{

TSFMeterHorizontal::TSFMeterHorizontal(const CRect& size, int tag, TSFBitmapPtr off,
                                       TSFBitmapPtr on, int fallIndex, int holdIndex,
                                       int peakFallIndex)
    : TSFMultiControl(size, tag, 4), off(std::move(off)), on(std::move(on)), fallIndex(fallIndex),
      holdIndex(holdIndex), peakFallIndex(peakFallIndex)
{
    connectValue(1, fallIndex);
    connectValue(2, holdIndex);
    connectValue(3, peakFallIndex);
    setDoubleClick(0);
}

double TSFMeterHorizontal::plainOf(int index, double fallback) const
{
    const TSFParameterBase* p = getParameter(index);
    // The fallback applies when no parameter is found, so the meter still falls and holds at fixed
    // rates.
    return p ? p->getPlain() : fallback;
}

void TSFMeterHorizontal::setLevel(float amplitude, double now)
{
    // The first call has no earlier time and counts as 0 seconds; a clock that steps back does
    // too.
    const double elapsed = lastUpdate < 0.0 ? 0.0 : std::max(0.0, now - lastUpdate);
    lastUpdate = now;
    const double db = TSFMeterIndex::amplitudeToDecibels(amplitude > 0.0f ? amplitude : 0.0f);
    // Rises are immediate, falls are limited by time: from -6 dB at 12 dB per second, a silent
    // half second gives -12 dB.
    if (db > levelDb)
        levelDb = db;
    else
        levelDb = std::max(db, levelDb - plainOf(fallIndex, 12.0) * elapsed);

    // Uses the level just computed. Reaching the peak again restarts the hold time.
    if (levelDb >= peakDb)
    {
        peakDb = levelDb;
        lastPeak = now;
    }
    else if (now - lastPeak >= plainOf(holdIndex, 2.0))
        peakDb = std::max(levelDb, peakDb - plainOf(peakFallIndex, 6.0) * elapsed);

    const int length = getViewSize().width();
    const int newLevelPx = int(std::lround(TSFMeterIndex::position(levelDb) * length));
    // Stopping at length - 2 keeps the two-pixel marker inside the view.
    int newPeakPx =
        std::clamp(int(std::lround(TSFMeterIndex::position(peakDb) * length)), 0, length - 2);
    // A peak within the first three pixels is hidden, with -1 telling draw() to skip it.
    if (newPeakPx < 3)
        newPeakPx = -1;
    if (newLevelPx != levelPx || newPeakPx != peakPx)
    {
        levelPx = newLevelPx;
        peakPx = newPeakPx;
        CView::setDirty(true);
    }
}

void TSFMeterHorizontal::draw(TSFDrawContext& context)
{
    const CRect& r = getViewSize();
    const int length = r.width();
    const int lit = std::clamp(levelPx, 0, length);
    // Lit part from the start edge, dark part beyond; the peak is a two-pixel slice of the
    // lit image.
    const CRect litRect = mirrored() ? CRect{r.right - lit, r.top, r.right, r.bottom}
                                     : CRect{r.left, r.top, r.left + lit, r.bottom};
    // Mirroring moves the lit part without flipping the bitmap: at width 100 with 30 lit, it
    // covers x 70 to 100 and is copied from the same columns.
    const CRect darkRect = mirrored() ? CRect{r.left, r.top, r.right - lit, r.bottom}
                                      : CRect{r.left + lit, r.top, r.right, r.bottom};
    if (off && !darkRect.empty())
        context.drawBitmap(*off, darkRect, {darkRect.left - r.left, 0}, false);
    if (on && !litRect.empty())
        context.drawBitmap(*on, litRect, {litRect.left - r.left, 0}, false);
    // Drawn last so that the marker stays visible over the dark part.
    if (on && peakPx >= 0)
    {
        const int x = mirrored() ? r.right - peakPx - 2 : r.left + peakPx;
        context.drawBitmap(*on, CRect::at(x, r.top, 2, r.height()), {x - r.left, 0}, false);
    }
}

} // namespace Tessera
