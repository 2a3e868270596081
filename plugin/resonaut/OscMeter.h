#pragma once

#include "gui/CView.h"
#include "resonaut/Jellyfish.h"

#include <memory>
#include <vector>

namespace Tessera
{

/** The filter display between the two figures: the filter's response (the area under
    its curve, from 20 Hz to 20 kHz, -36 to +18 dB) and the preview of the test signal
    through the drive chain, drawn over a dark screen; the figures drift at speeds that
    follow cut-off and resonance. One view over the display and both figures. */
class TSFOffscreenContext;

class OscMeter : public CView
{
public:
    OscMeter(const CRect& display, Jellyfish left, Jellyfish right);
    ~OscMeter() override;

    /** The filter settings: cut-off in Hz, resonance in percent, slope 0-2 (12, 18, 24 dB
        per octave), high-pass or low-pass. Redraws when the curve changed. */
    void setFilter(double cutoffHz, double resonancePercent, int slope, bool highPass);
    /** The preview samples (the test signal after the drive chain). */
    void setPreview(const float* samples, int count);
    /** One animation step; `random` (0-1) makes the figures' drift uneven. */
    void animate(double random);

    /** The response in dB at a frequency, for the current settings. */
    double responseDb(double hz) const;

    void draw(TSFDrawContext& context) override;
    const CRect& displayRect() const { return display; }

private:
    /** The screen, its grid and the response curve. */
    void drawScreen(TSFDrawContext& context);

    CRect display;
    Jellyfish left;
    Jellyfish right;
    double cutoff = -1.0;
    double resonance = -1.0;
    int slope = -1;
    bool highPass = false;
    std::vector<float> preview;
    std::vector<float> curve; ///< dB per display column
    std::unique_ptr<TSFOffscreenContext> screen;
    std::vector<float> screenCurve; ///< the curve the screen picture shows
};

} // namespace Tessera
