/*
 * Draws the editor's pictures with vector calls and hands them out by number. paint() picks a
 * painter for the identifier; the painter makes a PixelImage, opens a Canvas on it, draws from
 * back to front and returns the image. Switches, buttons and the two figures are vertical strips
 * of equal frames, the first state at the top. The painters share only constant tables, so they
 * can be called in any order. Panel coordinates and frame sizes appear again as literals in
 * ResonautEditor::buildViews, so a change on one side needs the same change on the other.
 */
#include "resonaut/ResonautBitmaps.h"

#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessera::ResonautBitmaps
{
namespace
{

using Platform::Canvas;
using Platform::Paint;
using Platform::PixelImage;
using Platform::PixelRect;
using Align = Canvas::Align;

// The panel's palette.
constexpr std::uint32_t panelTop = 0xFF2C3038;
// Colours are 0xAARRGGBB: the top byte is opacity, so 0xFF covers what lies beneath and 0x22 lets
// most of it through. Painters below rely on this layout when they swap the alpha byte with
// (colour & 0x00FFFFFF) | newAlpha.
constexpr std::uint32_t panelBottom = 0xFF191B20;
constexpr std::uint32_t sectionFill = 0xFF22262D;
constexpr std::uint32_t sectionEdge = 0xFF3B424D;
constexpr std::uint32_t label = 0xFFC5CFDA;
constexpr std::uint32_t dimLabel = 0xFF8A95A3;
constexpr std::uint32_t accent = 0xFF4FC3F7;
constexpr std::uint32_t warm = 0xFFFFA94D;
constexpr std::uint32_t groove = 0xFF0D0F12;

constexpr double pi = 3.14159265358979323846;

// A null title draws the bare frame; such sections place their own captions afterwards.
void section(Canvas& c, PixelRect r, const char* title)
{
    c.fillRoundedRect(r, 7, Paint::vertical(0xFF262A32, sectionFill));
    c.strokeRoundedRect(r, 7, sectionEdge, 1);
    if (title)
        c.text(title, {r.x + 8, r.y + 2, 120, 12}, accent, 9.5, Align::left, true);
}

void caption(Canvas& c, const char* text, PixelRect r, std::uint32_t colour = label,
             Align align = Align::centre)
{
    c.text(text, r, colour, 8.5, align, true);
}

/** A slot that a slider handle runs in. */
void track(Canvas& c, PixelRect r)
{
    // Half the shorter side as radius rounds the ends into half circles in either direction: a 10
    // x 100 and a 129 x 10 slot both get radius 5.
    c.fillRoundedRect(r, std::min(r.w, r.h) / 2.0, Paint::solid(groove));
    c.strokeRoundedRect(r, std::min(r.w, r.h) / 2.0, 0xFF3E4652, 1);
}

void screw(Canvas& c, double x, double y)
{
    c.fillEllipse(x, y, 4, 4, Paint::vertical(0xFF6B7380, 0xFF2A2E35));
    c.line(x - 2.5, y - 2.5, x + 2.5, y + 2.5, 0xFF1A1C20, 1.2);
}

PixelImage paintBackground()
{
    PixelImage image(587, 397);
    auto c = Canvas::create(image);
    c->fillRect({0, 0, 587, 397}, Paint::vertical(panelTop, panelBottom));
    // A fine horizontal brushing.
    for (int y = 2; y < 397; y += 3)
        c->line(0, y + 0.5, 587, y + 0.5, 0x0AFFFFFF, 1);
    screw(*c, 9, 9);
    screw(*c, 578, 9);
    screw(*c, 9, 388);
    screw(*c, 578, 388);

    // Filter: pad, resonance and cut-off sliders.
    section(*c, {22, 12, 166, 168}, "FILTER");
    // Grooves sit inside the sliders that buildViews places: the resonance slider covers 168 to
    // 184 across, so a groove 10 wide starts at 171 and leaves 3 pixels on both sides.
    track(*c, {171, 46, 10, 100});
    track(*c, {37, 150, 129, 10});
    caption(*c, "RES", {160, 30, 32, 12});
    caption(*c, "CUTOFF", {35, 164, 133, 12});

    // Slope and low-pass/high-pass switches.
    section(*c, {189, 12, 112, 78}, nullptr);
    caption(*c, "SLOPE", {186, 17, 44, 12});
    track(*c, {195, 32, 12, 40});
    caption(*c, "12", {210, 30, 20, 10}, dimLabel, Align::left);
    caption(*c, "18", {210, 47, 20, 10}, dimLabel, Align::left);
    caption(*c, "24", {210, 64, 20, 10}, dimLabel, Align::left);
    caption(*c, "MODE", {252, 17, 44, 12});
    track(*c, {265, 32, 12, 40});
    caption(*c, "LP", {280, 31, 20, 10}, dimLabel, Align::left);
    caption(*c, "HP", {280, 63, 20, 10}, dimLabel, Align::left);

    // Saturation.
    section(*c, {310, 12, 90, 78}, nullptr);
    caption(*c, "SOFT SAT", {310, 24, 84, 12});
    c->fillRoundedRect({330, 37, 44, 11}, 3, Paint::solid(groove));
    caption(*c, "SATURATION", {310, 64, 90, 12}, dimLabel);

    // Drive: pad, drive and damping sliders.
    section(*c, {408, 12, 170, 168}, "DRIVE");
    track(*c, {555, 46, 10, 100});
    track(*c, {421, 150, 129, 10});
    caption(*c, "DRV", {544, 30, 32, 12});
    caption(*c, "DAMP", {419, 164, 133, 12});

    // The display's window between the two figures.
    c->fillRoundedRect({224, 100, 136, 136}, 8, Paint::vertical(0xFF0B0D10, 0xFF15181D));
    // The filter display in buildViews spans 229 to 355 across and 105 to 231 down, 5 pixels
    // inside this frame on each side.
    c->strokeRoundedRect({224, 100, 136, 136}, 8, 0xFF4A5360, 1.5);

    // LFO.
    section(*c, {22, 184, 170, 88}, "LFO");
    track(*c, {34, 197, 12, 57});
    caption(*c, "SIN", {50, 195, 30, 10}, dimLabel, Align::left);
    caption(*c, "TRI", {50, 214, 30, 10}, dimLabel, Align::left);
    caption(*c, "SAW", {50, 232, 30, 10}, dimLabel, Align::left);
    caption(*c, "SQR", {50, 250, 30, 10}, dimLabel, Align::left);
    c->fillRoundedRect({94, 199, 40, 15}, 3, Paint::solid(groove));
    caption(*c, "RATE", {94, 215, 40, 10}, dimLabel);
    c->fillRoundedRect({102, 235, 40, 15}, 3, Paint::solid(groove));
    caption(*c, "DIV", {72, 237, 28, 11}, dimLabel);
    caption(*c, "SYNC", {137, 186, 40, 11}, dimLabel);

    // Modulation amounts and phase, below the display.
    caption(*c, "LFO", {255, 243, 34, 11}, dimLabel);
    caption(*c, "ENV", {290, 243, 34, 11}, dimLabel);
    c->fillRoundedRect({257, 255, 29, 16}, 3, Paint::solid(groove));
    c->fillRoundedRect({292, 255, 29, 16}, 3, Paint::solid(groove));
    caption(*c, "PHASE", {258, 272, 76, 11});
    c->fillRoundedRect({256, 282, 80, 14}, 3, Paint::solid(groove));

    // Envelope follower.
    section(*c, {400, 184, 178, 120}, nullptr);
    caption(*c, "ATTACK", {398, 187, 40, 11});
    caption(*c, "HOLD", {464, 187, 46, 11});
    caption(*c, "DECAY", {526, 187, 50, 11});
    // Each x is the left edge of an envelope slider 18 wide; 5 + 8 + 5 = 18 centres the groove
    // under it.
    for (int x : {414, 478, 542})
    {
        track(*c, {x + 5, 201, 8, 76});
        c->fillRoundedRect({x - 2, 285, 40, 15}, 3, Paint::solid(groove));
    }

    // Programs and A/B compare.
    section(*c, {22, 276, 208, 34}, nullptr);
    caption(*c, "PRESET", {24, 279, 50, 9}, dimLabel);
    caption(*c, "A", {89, 279, 40, 10});
    caption(*c, "B", {134, 279, 40, 10});
    caption(*c, "STORE", {179, 279, 40, 10});

    // Levels: meters, level buttons and read-outs.
    section(*c, {22, 306, 556, 86}, nullptr);
    caption(*c, "INPUT", {29, 348, 60, 11}, label, Align::left);
    caption(*c, "OUTPUT", {500, 348, 60, 11}, label, Align::right);
    // Seven ticks cut each 226-pixel meter into six equal parts. The input scale counts rightwards
    // from 29, the output scale leftwards from 560, so i = 3 gives 142 and 447, the middles of the
    // two meters.
    for (int i = 0; i <= 6; ++i)
    {
        const double x1 = 29 + i * 226.0 / 6, x2 = 560 - i * 226.0 / 6;
        c->line(x1, 347, x1, 351, dimLabel, 1);
        c->line(x2, 347, x2, 351, dimLabel, 1);
    }
    static const char* marks[] = {"-96", "-48", "-36", "-24", "-12", "-6", "0"};
    // The place under tick 0 is taken by the captions INPUT and OUTPUT, so the numbers start at 1.
    // The list keeps an entry for tick 0 so that marks[i] belongs to tick i.
    for (int i = 1; i <= 6; ++i)
    {
        const int x1 = int(29 + i * 226.0 / 6), x2 = int(560 - i * 226.0 / 6);
        c->text(marks[i], {x1 - 12, 352, 24, 10}, dimLabel, 7.5, Align::centre, false);
        c->text(marks[i], {x2 - 12, 352, 24, 10}, dimLabel, 7.5, Align::centre, false);
    }
    c->fillRoundedRect({262, 356, 39, 15}, 3, Paint::solid(groove));
    c->fillRoundedRect({302, 356, 39, 15}, 3, Paint::solid(groove));
    caption(*c, "IN", {262, 372, 39, 10}, dimLabel);
    caption(*c, "OUT", {302, 372, 39, 10}, dimLabel);

    // Name.
    c->text("RESONAUT", {40, 369, 120, 20}, 0xFFE8EEF4, 15, Align::left, true);
    c->text("resonant filter", {400, 372, 170, 14}, dimLabel, 9, Align::right, false);
    return image;
}

PixelImage paintPad()
{
    PixelImage image(133, 103);
    auto c = Canvas::create(image);
    c->fillRoundedRect({0, 0, 133, 103}, 5, Paint::vertical(0xFF10141A, 0xFF0A0C10));
    for (int i = 1; i < 8; ++i)
        c->line(i * 133.0 / 8, 3, i * 133.0 / 8, 100, 0x22FFFFFF, 1);
    for (int i = 1; i < 6; ++i)
        c->line(3, i * 103.0 / 6, 130, i * 103.0 / 6, 0x22FFFFFF, 1);
    c->strokeRoundedRect({0, 0, 133, 103}, 5, 0xFF46505C, 1);
    return image;
}

PixelImage paintPadHandle()
{
    PixelImage image(15, 15);
    auto c = Canvas::create(image);
    c->fillEllipse(7.5, 7.5, 7, 7, Paint::solid(0x554FC3F7));
    c->fillEllipse(7.5, 7.5, 4.5, 4.5, Paint::vertical(0xFFB3E5FC, 0xFF1E88E5));
    c->strokeEllipse(7.5, 7.5, 4.5, 4.5, 0xFFFFFFFF, 1);
    return image;
}

// The flag names the slider's direction, not the mark's: the grip line is drawn across the travel,
// so a handle that moves up and down carries a horizontal line.
PixelImage paintKnobHandle(bool vertical)
{
    PixelImage image(16, 16);
    auto c = Canvas::create(image);
    c->fillEllipse(8, 8, 7.5, 7.5, Paint::vertical(0xFFE3E8EE, 0xFF7D8691));
    c->strokeEllipse(8, 8, 7, 7, 0xFF2B2F36, 1);
    if (vertical)
        c->line(3, 8, 13, 8, warm, 2);
    else
        c->line(8, 3, 8, 13, warm, 2);
    return image;
}

PixelImage paintFaderCap(std::uint32_t colour)
{
    PixelImage image(18, 25);
    auto c = Canvas::create(image);
    c->fillRoundedRect({1, 1, 16, 23}, 3, Paint::vertical(0xFFDDE2E8, 0xFF6E7782));
    c->strokeRoundedRect({1, 1, 16, 23}, 3, 0xFF22252A, 1);
    c->fillRect({2, 11, 14, 3}, Paint::solid(colour));
    return image;
}

/** 5 x 7 glyphs of " 0123456789:.-+/", one row per byte, bit 4 the left column. */
constexpr std::uint8_t glyphRows[16][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},
};

PixelImage paintFont()
{
    // Sixteen glyphs of 5 x 7 stand side by side without a gap, so glyph g starts at column 5 * g.
    // The order of glyphRows has to match fontGlyphs in the header, which the text controls are
    // given along with this picture.
    PixelImage image(80, 7);
    auto c = Canvas::create(image);
    // The mask 0x10 >> col walks a row's bits from left to right. Glyph 4, the digit 3, has 0x02
    // in row 1: only col 3 matches, which lights pixel (4 * 5 + 3, 1) = (23, 1). Unset bits draw
    // nothing.
    for (int g = 0; g < 16; ++g)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (glyphRows[g][row] & (0x10 >> col))
                    c->fillRect({g * 5 + col, row, 1, 1}, Paint::solid(0xFF7FE3FF));
    return image;
}

/** A lever switch strip: one frame per position, the lever at that position. */
PixelImage paintLeverStrip(int w, int frameHeight, int positions)
{
    PixelImage image(w, frameHeight * positions);
    auto c = Canvas::create(image);
    for (int p = 0; p < positions; ++p)
    {
        const int top = p * frameHeight;
        // Six pixels are kept free at either end, so the 10-pixel lever stays inside its frame.
        const double travel = frameHeight - 12;
        // The lever's centre, spread evenly over the travel. With a 40-pixel frame and 3 positions
        // the travel is 28 and the centres lie 6, 20 and 34 below the frame's top. The test for a
        // single position avoids a division by zero.
        const double y = top + 6 + (positions > 1 ? travel * p / (positions - 1) : 0);
        c->fillRoundedRect({1, int(y) - 5, w - 2, 10}, 3, Paint::vertical(0xFFE6EBF0, 0xFF808A96));
        c->line(3, y, w - 3, y, accent, 2);
    }
    return image;
}

/** An on/off bar: the off image above the on image, each half the height. */
PixelImage paintToggle(int w, int h, std::uint32_t lit, const char* text)
{
    PixelImage image(w, h);
    auto c = Canvas::create(image);
    // Integer division drops an odd last row: 15 gives two frames of 7 and 21 gives two of 10, the
    // heights that buildViews gives these buttons. The spare row stays unpainted.
    const int half = h / 2;
    for (int on = 0; on < 2; ++on)
    {
        const PixelRect r{0, on * half, w, half};
        c->fillRoundedRect(
            r, 2, on ? Paint::vertical(lit, 0xFF1B5E8A) : Paint::vertical(0xFF3A404A, 0xFF262A31));
        c->strokeRoundedRect(r, 2, on ? 0xFFFFFFFF : 0xFF505865, 1);
        if (text && half >= 9)
            c->text(text, r, on ? 0xFF0B0D10 : dimLabel, 8, Align::centre, true);
    }
    return image;
}

PixelImage paintMenuButton()
{
    PixelImage image(40, 30);
    auto c = Canvas::create(image);
    for (int f = 0; f < 2; ++f)
    {
        const PixelRect r{0, f * 15, 40, 15};
        c->fillRoundedRect(r, 3,
                           f ? Paint::vertical(0xFF4FC3F7, 0xFF1E88E5)
                             : Paint::vertical(0xFF4A515C, 0xFF2C3139));
        c->strokeRoundedRect(r, 3, 0xFF5E6775, 1);
        c->text("MENU", {2, f * 15, 28, 15}, f ? 0xFF0B0D10 : label, 8, Align::centre, true);
        c->text("\u25BE", {28, f * 15, 10, 15}, f ? 0xFF0B0D10 : label, 9, Align::centre, true);
    }
    return image;
}

PixelImage paintSyncButton()
{
    static const char* names[] = {"FREE", "SYNC", "HOST"};
    PixelImage image(37, 63);
    auto c = Canvas::create(image);
    for (int f = 0; f < 3; ++f)
    {
        const PixelRect r{0, f * 21, 37, 21};
        c->fillRoundedRect(r, 4,
                           f == 0 ? Paint::vertical(0xFF4A515C, 0xFF2C3139)
                                  : Paint::vertical(f == 1 ? 0xFFFFC078 : 0xFF4FC3F7,
                                                    f == 1 ? 0xFFB8641C : 0xFF1E88E5));
        c->strokeRoundedRect(r, 4, 0xFF5E6775, 1);
        c->text(names[f], r, f == 0 ? label : 0xFF0B0D10, 8.5, Align::centre, true);
    }
    return image;
}

// The off and on pictures use the same segment grid, so they match pixel for pixel where one
// replaces the other. Mirroring moves the segments but not the colour rule, so the loud end is
// then at the left.
PixelImage paintMeter(bool on, bool mirrored)
{
    PixelImage image(226, 30);
    auto c = Canvas::create(image);
    c->fillRect({0, 0, 226, 30}, Paint::solid(0xFF0B0D10));
    // Segments are 3 wide with a gap of 1; x runs 2, 6 and so on up to 218, which makes 55 of
    // them.
    for (int x = 2; x + 3 <= 224; x += 4)
    {
        // The segment's middle as a fraction of the scale. The colour limits fall on the panel's
        // ticks: 4/6 is the -12 mark and 5/6 the -6 mark, so yellow starts with the segment at x =
        // 150 and red with the one at x = 190.
        const double f = (x + 1.5) / 226.0;
        std::uint32_t colour = f > 5.0 / 6 ? 0xFFFF5252 : f > 4.0 / 6 ? 0xFFFFD740 : 0xFF69F0AE;
        if (!on)
            colour = (colour & 0x00FFFFFF) | 0x30000000;
        // Reflects the segment: its right edge x + 3 becomes the new left one, so x = 2 lands on
        // 226 - 2 - 3 = 221.
        const int drawX = mirrored ? 226 - x - 3 : x;
        c->fillRect({drawX, 4, 3, 22},
                    Paint::vertical(colour, on ? (colour & 0x00FFFFFF) | 0xB0000000 : colour));
    }
    c->strokeRoundedRect({0, 0, 226, 30}, 2, 0xFF3B424D, 1);
    return image;
}

PixelImage paintLevelButton(bool up, bool lit)
{
    PixelImage image(25, 40);
    auto c = Canvas::create(image);
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        const PixelRect r{0, pressed * 20, 25, 20};
        // The lit state outranks the pressed one in the fill, so on a lit button a press shows
        // only in the accent-coloured edge.
        const std::uint32_t top = lit ? 0xFFFF6B6B : pressed ? 0xFF2E333B : 0xFF4A515C;
        const std::uint32_t bottom = lit ? 0xFFB71C1C : pressed ? 0xFF23272E : 0xFF2C3139;
        c->fillRoundedRect({1, r.y + 1, 23, 18}, 3, Paint::vertical(top, bottom));
        c->strokeRoundedRect({1, r.y + 1, 23, 18}, 3, pressed ? accent : 0xFF5E6775, 1);
        const double cy = r.y + 10.0;
        const std::vector<float> arrow =
            up ? std::vector<float>{7.5f, float(cy + 3), 12.5f, float(cy - 3), 17.5f, float(cy + 3)}
               : std::vector<float>{7.5f,          float(cy - 3), 12.5f,
                                    float(cy + 3), 17.5f,         float(cy - 3)};
        c->polyline(arrow, lit ? 0xFFFFFFFF : label, 2);
    }
    return image;
}

/** One of the two drifting figures beside the display: a translucent bell that breathes
    and tentacles that wave, 45 frames for one full cycle. */
PixelImage paintFigure(int w, int frameHeight, std::uint32_t body, std::uint32_t glow)
{
    PixelImage image(w, frameHeight * figureFrames);
    auto c = Canvas::create(image);
    for (int f = 0; f < figureFrames; ++f)
    {
        // One full turn over the strip. The motion uses t only inside sines and with a factor of
        // 1, so frame 44 leads back into frame 0; a factor that is not a whole number would make
        // the figure jump there.
        const double t = 2.0 * pi * f / figureFrames;
        const double top = f * frameHeight;
        const double cx = w / 2.0;
        const double bellY = top + 36 + 3 * std::sin(t);
        // Width and height pulse in opposite senses: for w = 54 the radii are 25 and 21 at t = 0,
        // and 19 and 27 half a cycle later. The shift of pi / 2 puts this a quarter cycle away
        // from the bobbing of bellY.
        const double rx = w / 2.0 - 5 + 3 * std::sin(t + pi / 2);
        const double ry = 24 - 3 * std::sin(t + pi / 2);
        for (int k = 0; k < 5; ++k)
        {
            std::vector<float> tentacle;
            // Five roots spread evenly from -0.7 rx to +0.7 rx, with k = 2 at the centre.
            // Tentacles are drawn before the bell so that it covers where they start.
            const double x0 = cx - rx * 0.7 + k * rx * 0.35;
            // Stopping 4 pixels above the frame's end keeps the line out of the next frame of the
            // strip.
            for (double y = bellY; y < top + frameHeight - 4; y += 4)
            {
                // Runs from 0 at the bell to about 1 at the tip: bellY is near top + 36 and the
                // last 4 rows are left out, which makes the 40.
                const double depth = (y - bellY) / (frameHeight - 40.0);
                // Sway grows from 3 pixels at the root to about 9 at the tip. The term depth * 6
                // shifts the lower parts by nearly a full period, so a wave travels along the
                // tentacle, and k sets the five out of step.
                tentacle.push_back(float(x0 + (3 + 6 * depth) * std::sin(t * 1.0 + depth * 6 + k)));
                tentacle.push_back(float(y));
            }
            c->polyline(tentacle, (glow & 0x00FFFFFF) | 0x90000000, k == 2 ? 2.0 : 1.2);
        }
        // The bell: the upper half of an ellipse with a soft halo.
        c->clipTo({0, int(top), w, int(bellY - top) + 3});
        // The clip set above ends about 3 pixels below bellY, which cuts both ellipses to little
        // more than their upper halves. The halo comes first, 3 pixels larger, and forms a rim
        // around the body.
        c->fillEllipse(cx, bellY, rx + 3, ry + 3, Paint::solid((glow & 0x00FFFFFF) | 0x30000000));
        c->fillEllipse(cx, bellY, rx, ry, Paint::vertical(body, (body & 0x00FFFFFF) | 0x50000000));
        // The glowing base of the bell and the next frame's drawing reach outside this clip and
        // would be cut off if it stayed.
        c->resetClip();
        c->fillEllipse(cx, bellY + 1, rx * 0.85, 5, Paint::solid((glow & 0x00FFFFFF) | 0xC0000000));
        c->fillEllipse(cx - rx * 0.35, bellY - ry * 0.45, 3, 2, Paint::solid(0xC0FFFFFF));
    }
    return image;
}

} // namespace

PixelImage paint(int id)
{
    switch (id)
    {
    case background:
        return paintBackground();
    case envelopeHandleAttack:
        return paintFaderCap(0xFF69F0AE);
    case envelopeHandleHold:
        return paintFaderCap(0xFFFFD740);
    case envelopeHandleDecay:
        return paintFaderCap(0xFFFF8A65);
    case padArea:
        return paintPad();
    case padHandle:
        return paintPadHandle();
    case font:
        return paintFont();
    case lfoShapeSwitch:
        return paintLeverStrip(12, 57, 4);
    case horizontalHandle:
        return paintKnobHandle(false);
    case verticalHandle:
        return paintKnobHandle(true);
    case programMenuButton:
        return paintMenuButton();
    case buttonA:
    case buttonB:
    case buttonStore:
        return paintToggle(40, 15, id == buttonStore ? 0xFFFFC078 : 0xFF81D4FA, nullptr);
    case softSatSwitch:
        return paintToggle(40, 15, 0xFFFFC078, nullptr);
    case lpHpSwitch:
        return paintLeverStrip(12, 40, 2);
    case slopeSwitch:
        return paintLeverStrip(12, 40, 3);
    case lfoSyncButton:
        return paintSyncButton();
    case phaseSwitch:
        return paintToggle(76, 21, 0xFF81D4FA, "INVERT");
    case figureLeft:
        return paintFigure(54, 155, 0xD04FC3F7, 0xFF80DEEA);
    case figureRight:
        return paintFigure(55, 157, 0xD0F06292, 0xFFF8BBD0);
    case inputMeterOff:
    case inputMeterOn:
        return paintMeter(id == inputMeterOn, false);
    case outputMeterOff:
    case outputMeterOn:
        return paintMeter(id == outputMeterOn, true);
    case inUp:
    case inUpLit:
    case outUp:
    case outUpLit:
        return paintLevelButton(true, id == inUpLit || id == outUpLit);
    case inDown:
    case inDownLit:
    case outDown:
    case outDownLit:
        return paintLevelButton(false, id == inDownLit || id == outDownLit);
    default:
        return {};
    }
}

} // namespace Tessera::ResonautBitmaps
