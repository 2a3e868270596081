/*
 * Shows a filter response, a signal preview and two animated figures in one view. setFilter
 * recomputes the curve, setPreview stores samples and animate moves the figures, and each marks
 * the view dirty only after a change. draw keeps the screen and its curve in an offscreen picture,
 * rebuilds that when the curve differs from the one it shows, and then puts the preview and the
 * figures on top.
 */
#include "resonaut/OscMeter.h"

#include "gui/TSFDrawContext.h"
#include "gui/TSFOffscreenContext.h"
#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Tessera
{
namespace
{

// The scale spans 54 dB, so 0 dB lies 18/54, a third of the way down.
constexpr double topDb = 18.0;
constexpr double bottomDb = -36.0;

CRect unionOf(const CRect& a, const CRect& b, const CRect& c)
{
    return a.united(b).united(c);
}

} // namespace

// The base class is initialised first, so both figures are measured before they are moved into the
// members.
OscMeter::OscMeter(const CRect& display, Jellyfish leftFigure, Jellyfish rightFigure)
    : CView(unionOf(display, leftFigure.rect(), rightFigure.rect())), display(display),
      left(std::move(leftFigure)), right(std::move(rightFigure))
{
}

OscMeter::~OscMeter() = default;

double OscMeter::responseDb(double hz) const
{
    // The cutoff starts at -1, which reads as a flat 0 dB until a filter is set.
    if (cutoff <= 0.0)
        return 0.0;
    // Resonance 0 gives a Q of 0.707 and 100 gives 8.707, a peak of about 18.8 dB at the cutoff
    // for the two-pole slope.
    const double q = 0.707 + std::max(0.0, resonance) * 0.08;
    double w = hz / cutoff;
    // The high-pass mirrors the low-pass on the logarithmic axis: an octave below the cutoff, w
    // turns from 0.5 into 2.
    if (highPass)
        w = 1.0 / w;
    // A resonant two-pole section, then one (18 dB) or two (24 dB) more plain poles.
    const double twoPole = 1.0 / std::sqrt((1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q));
    double magnitude = twoPole;
    // Either extra section takes 3 dB off at the cutoff, where w is 1. The expression for slope 2
    // expands to 1 + w^4, which has no peak of its own.
    if (slope == 1)
        magnitude *= 1.0 / std::sqrt(1.0 + w * w);
    else if (slope == 2)
        magnitude *= 1.0 / std::sqrt((1.0 - w * w) * (1.0 - w * w) + 2.0 * w * w);
    // The floor keeps the logarithm finite, at -180 dB.
    return 20.0 * std::log10(std::max(magnitude, 1e-9));
}

void OscMeter::setFilter(double cutoffHz, double resonancePercent, int newSlope, bool hp)
{
    if (cutoffHz == cutoff && resonancePercent == resonance && newSlope == slope && hp == highPass)
        return;
    cutoff = cutoffHz;
    resonance = resonancePercent;
    slope = newSlope;
    highPass = hp;
    const int columns = display.width();
    curve.resize(std::size_t(columns));
    for (int x = 0; x < columns; ++x)
    {
        // Columns are spaced evenly in the logarithm from 20 Hz to 20 kHz, with about 632 Hz in
        // the middle. The max avoids a division by zero for a single column.
        const double hz = 20.0 * std::pow(1000.0, double(x) / std::max(1, columns - 1));
        curve[std::size_t(x)] = float(std::clamp(responseDb(hz), bottomDb, topDb));
    }
    setDirty();
}

void OscMeter::setPreview(const float* samples, int count)
{
    if (!samples || count <= 0)
        return;
    // Redrawn only for a change that shows (a tenth of a pixel at most is not drawn again):
    // the drive chain's own state makes each run differ in the last bits.
    bool visible = preview.size() != std::size_t(count);
    // Runs only while the sizes match, which keeps preview[i] in range.
    for (int i = 0; !visible && i < count; ++i)
        visible = std::fabs(preview[std::size_t(i)] - samples[i]) > 0.005f;
    if (visible)
    {
        preview.assign(samples, samples + count);
        setDirty();
    }
}

void OscMeter::animate(double random)
{
    const double cut = cutoff > 0.0 ? std::log(cutoff / 20.0) / std::log(1000.0) : 0.5;
    const double res = std::clamp(resonance / 100.0, 0.0, 1.0);
    // Both figures advance before the test; calling them inside the || would leave the right one
    // standing whenever the left one changed.
    const bool a = left.advance(0.35 + 0.5 * cut + 0.15 * random);
    const bool b = right.advance(0.35 + 0.6 * res + 0.15 * (1.0 - random));
    if (a || b)
        setDirty();
}

void OscMeter::drawScreen(TSFDrawContext& context)
{
    Platform::Canvas& c = context.canvas();
    const CRect& d = display;
    c.fillRoundedRect(d.pixels(), 5, Platform::Paint::vertical(0xFF0E1A22, 0xFF070B0F));
    for (int i = 1; i < 6; ++i)
    {
        const double y = d.top + i * d.height() / 6.0;
        c.line(d.left + 2, y, d.right - 2, y, 0x1E7FE3FF, 1);
    }
    for (double decade : {100.0, 1000.0, 10000.0})
    {
        const double x = d.left + std::log(decade / 20.0) / std::log(1000.0) * d.width();
        c.line(x, d.top + 2, x, d.bottom - 2, 0x1E7FE3FF, 1);
    }
    const double zeroY = d.top + (topDb - 0.0) / (topDb - bottomDb) * d.height();
    c.line(d.left + 2, zeroY, d.right - 2, zeroY, 0x407FE3FF, 1);

    if (!curve.empty())
    {
        std::vector<float> points;
        for (std::size_t x = 0; x < curve.size(); ++x)
        {
            points.push_back(float(d.left + x));
            // Scaled by height - 1, so +18 dB falls on the first row and -36 dB on the last.
            points.push_back(
                float(d.top + (topDb - curve[x]) / (topDb - bottomDb) * (d.height() - 1)));
        }
        c.fillUnder(points, d.bottom - 1, Platform::Paint::vertical(0x804FC3F7, 0x104FC3F7));
        c.polyline(points, 0xFF7FE3FF, 1.6);
    }
}

void OscMeter::draw(TSFDrawContext& context)
{
    // The screen with its grid and response changes only with the filter settings: kept as
    // a picture and copied.
    if (!screen || screenCurve != curve)
    {
        screen = std::make_unique<TSFOffscreenContext>(display);
        drawScreen(*screen);
        screenCurve = curve;
    }
    screen->copyTo(context);
    Platform::Canvas& c = context.canvas();
    const CRect& d = display;
    // A line needs two points, and the spacing below divides by size - 1.
    if (preview.size() > 1)
    {
        std::vector<float> points;
        const double mid = d.top + d.height() * 0.78, amplitude = d.height() * 0.16;
        for (std::size_t i = 0; i < preview.size(); ++i)
        {
            points.push_back(
                float(d.left + 2 + double(i) * (d.width() - 4) / (preview.size() - 1)));
            // The minus puts positive samples above the middle line, since y grows downwards.
            points.push_back(float(mid - std::clamp(preview[i], -1.5f, 1.5f) * amplitude));
        }
        c.polyline(points, 0xC0FFA94D, 1.2);
    }
    left.draw(context);
    right.draw(context);
}

} // namespace Tessera
