#pragma once

#include "gui/TSFBitmap.h"
#include "gui/TSFMultiControl.h"

namespace Tessera
{

/** A horizontal level meter with peak hold: the on bitmap from the start edge to the
    level, the off bitmap beyond, and a peak marker. The level falls by the fall rate
    (dB per second, parameter fallIndex), the peak holds for the hold time (seconds,
    holdIndex) and then falls by the peak fall rate (peakFallIndex); all plain values. */
class TSFMeterHorizontal : public TSFMultiControl
{
public:
    TSFMeterHorizontal(const CRect& size, int tag, TSFBitmapPtr off, TSFBitmapPtr on, int fallIndex,
                       int holdIndex, int peakFallIndex);

    /** A new linear amplitude at a time in seconds. */
    void setLevel(float amplitude, double nowSeconds);

    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent&) override { return false; }

    double levelDecibels() const { return levelDb; }
    double peakDecibels() const { return peakDb; }
    /** Pixels lit from the start edge. */
    int levelPixels() const { return levelPx; }
    /** Peak marker position from the start edge; -1 when hidden. */
    int peakPixels() const { return peakPx; }

protected:
    /** The mirrored meter grows from the right edge. */
    virtual bool mirrored() const { return false; }

private:
    double plainOf(int index, double fallback) const;

    TSFBitmapPtr off;
    TSFBitmapPtr on;
    int fallIndex;
    int holdIndex;
    int peakFallIndex;
    double levelDb = -144.0;
    double peakDb = -144.0;
    double lastUpdate = -1.0;
    double lastPeak = 0.0;
    int levelPx = 0;
    int peakPx = -1;
};

/** The same meter mirrored: it grows from the right edge to the left. */
class MeterHorizontalFlip : public TSFMeterHorizontal
{
public:
    using TSFMeterHorizontal::TSFMeterHorizontal;

protected:
    bool mirrored() const override { return true; }
};

} // namespace Tessera
