/*
 * Draws the program's pictures with vector calls instead of loading them. Small painters supply
 * the button icons, drawButton places one beside its label, and other functions draw whole images
 * at fixed or given sizes. drawAll pairs the images with file names, and writeAll saves that list
 * as PNG files. No state is kept between calls, so a picture depends only on the arguments and the
 * typeface passed in.
 */
#include "app/art/AppArt.h"

#include <functional>

namespace sonaro
{

namespace
{

using IconPainter = std::function<void(juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;

// Replaces the accent for the icon, and white for the label, in the grey version of a button.
const juce::Colour greyInk(0xff8a9298);

// Like the other icon painters, uses only the centre of r and fixed pixel offsets from it. A
// larger rectangle moves the icon but does not enlarge it.
void paintCloudRack(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    // A cloud above three rack rows.
    g.setColour(ink);
    const auto c = r.getCentre();
    g.fillEllipse(c.x - 11, c.y - 12, 12, 10);
    g.fillEllipse(c.x - 4, c.y - 16, 13, 13);
    g.fillEllipse(c.x + 4, c.y - 11, 9, 8);
    // Joins the three overlapping ellipses into one cloud with a mostly flat base.
    g.fillRoundedRectangle(c.x - 11, c.y - 8, 24, 5, 2);
    for (int row = 0; row < 3; ++row)
    {
        // Rows are 3 high at a pitch of 5, leaving gaps of 2: with the centre at y = 25 they start
        // at 26, 31 and 36.
        const float y = c.y + 1 + row * 5.0f;
        g.fillRoundedRectangle(c.x - 11, y, 24, 3, 1);
    }
}

void paintSpeaker(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    // A speaker with three sound waves.
    const auto c = r.getCentre();
    juce::Path body;
    body.startNewSubPath(c.x - 13, c.y - 4);
    body.lineTo(c.x - 8, c.y - 4);
    body.lineTo(c.x - 1, c.y - 11);
    body.lineTo(c.x - 1, c.y + 11);
    body.lineTo(c.x - 8, c.y + 4);
    body.lineTo(c.x - 13, c.y + 4);
    body.closeSubPath();
    g.setColour(ink);
    g.fillPath(body);
    for (int wave = 0; wave < 3; ++wave)
    {
        // Radii 5, 9.5 and 14. With the button's centre at x = 24 and a stroke 2 wide, the
        // outermost wave ends at 39, short of the label at 44.
        const float radius = 5.0f + wave * 4.5f;
        juce::Path arc;
        // JUCE measures arc angles clockwise from 12 o'clock, so 0.9 to 2.25 radians is an opening
        // of about 77 degrees centred on 3 o'clock, away from the speaker.
        arc.addCentredArc(c.x, c.y, radius, radius, 0.0f, 0.9f, 2.25f, true);
        g.strokePath(arc, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    }
}

void paintMicrophone(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    const auto c = r.getCentre();
    g.setColour(ink);
    // A corner radius of half the width makes both ends of the capsule round.
    g.fillRoundedRectangle(c.x - 5, c.y - 15, 10, 18, 5);
    juce::Path cradle;
    // From 3 o'clock through 6 to 9 o'clock: the lower half of a circle, whose lowest point is c.y
    // + 6, where the stem starts.
    cradle.addCentredArc(c.x, c.y - 3, 9, 9, 0.0f, juce::MathConstants<float>::pi * 0.5f,
                         juce::MathConstants<float>::pi * 1.5f, true);
    // A new sub-path keeps the stroke from drawing a line from the arc's end to the stem.
    cradle.startNewSubPath(c.x, c.y + 6);
    cradle.lineTo(c.x, c.y + 12);
    cradle.startNewSubPath(c.x - 6, c.y + 12);
    cradle.lineTo(c.x + 6, c.y + 12);
    g.strokePath(cradle, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
}

void paintBook(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    // An open book.
    const auto c = r.getCentre();
    g.setColour(ink);
    juce::Path left, right;
    left.startNewSubPath(c.x - 1, c.y - 8);
    left.quadraticTo(c.x - 7, c.y - 13, c.x - 14, c.y - 11);
    left.lineTo(c.x - 14, c.y + 9);
    left.quadraticTo(c.x - 7, c.y + 7, c.x - 1, c.y + 12);
    left.closeSubPath();
    right = left;
    // Mirrors the page about the vertical line through c.x. The inner edge at c.x - 1 lands on c.x
    // + 1, which leaves a gap 2 wide as the spine.
    right.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, c.x, c.y));
    g.fillPath(left);
    g.fillPath(right);
}

void paintDownloadBox(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    // An arrow down into an open box.
    const auto c = r.getCentre();
    g.setColour(ink);
    juce::Path arrow;
    // The tip is at c.y + 4, above the box's floor at c.y + 12, so the two shapes stay apart.
    arrow.addArrow({c.x, c.y - 15, c.x, c.y + 4}, 3.5f, 11.0f, 8.0f);
    g.fillPath(arrow);
    juce::Path box;
    // Left unclosed so that the stroke draws no lid across the arrow.
    box.startNewSubPath(c.x - 13, c.y - 1);
    box.lineTo(c.x - 13, c.y + 12);
    box.lineTo(c.x + 13, c.y + 12);
    box.lineTo(c.x + 13, c.y - 1);
    g.strokePath(box, juce::PathStrokeType(2.5f, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::square));
}

// Draws one button picture. The accent counts only when coloured is true; the grey version has a
// transparent background and no edge bar. A null typeface falls back to JUCE's default font.
juce::Image drawButton(const IconPainter& paintIcon, const juce::String& label, bool coloured,
                       juce::Colour accent, const juce::Typeface::Ptr& typeface)
{
    // The strip's buttons are 100 x 50.
    juce::Image image(juce::Image::ARGB, 100, 50, true);
    juce::Graphics g(image);
    const auto ink = coloured ? accent : greyInk;
    if (coloured)
    {
        g.setColour(accent.withAlpha(0.16f));
        g.fillRect(0, 0, 100, 50);
        g.setColour(accent);
        g.fillRect(0, 0, 3, 50);
    }
    // This square has its centre at (24, 25), halfway down the button, and the painters draw
    // around that point.
    paintIcon(g, {6.0f, 7.0f, 36.0f, 36.0f}, ink);

    juce::Font font = typeface != nullptr ? juce::Font(typeface) : juce::Font();
    g.setFont(font.withHeight(17.0f));
    g.setColour(coloured ? juce::Colours::white : greyInk);
    // The label area runs from x = 44 to 98. The final false means that text too long for it gets
    // no ellipsis.
    g.drawText(label, juce::Rectangle<int>(44, 0, 54, 50), juce::Justification::centredLeft, false);
    return image;
}

// All measures are fractions of size, so the mark keeps its proportions at each size asked for.
juce::Image drawAppIcon(int size)
{
    // Five level bars on a rounded square: the program's mark.
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const float s = (float)size;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2bb3c0), 0, 0, juce::Colour(0xff6a4cd8),
                                           s, s, false));
    g.fillRoundedRectangle(0, 0, s, s, s * 0.22f);
    g.setColour(juce::Colours::white);
    const float heights[] = {0.30f, 0.55f, 0.75f, 0.50f, 0.35f};
    const float barWidth = s * 0.1f;
    for (int i = 0; i < 5; ++i)
    {
        const float h = heights[i] * s;
        // The bars start at 0.17 of the width and step by 0.14. The last ends at 0.17 + 4 * 0.14 +
        // 0.1 = 0.83, so the margins on both sides are equal.
        const float x = s * 0.17f + i * s * 0.14f;
        g.fillRoundedRectangle(x, (s - h) * 0.5f, barWidth, h, barWidth * 0.5f);
    }
    return image;
}

juce::Image drawPortrait(bool coloured)
{
    // 50 x 50: the left strip draws this area as a 30 x 30 square.
    juce::Image image(juce::Image::ARGB, 50, 50, true);
    juce::Graphics g(image);
    const auto background = coloured ? juce::Colour(0xff3d8fd1) : juce::Colour(0xff5c6166);
    const auto figure = coloured ? juce::Colour(0xfff3f6fa) : juce::Colour(0xffa4a9ad);
    g.setColour(background);
    g.fillEllipse(1, 1, 48, 48);
    juce::Path clip;
    clip.addEllipse(1, 1, 48, 48);
    // The shoulders' ellipse reaches down to y = 60 and is wider than the disc near the bottom;
    // the clip cuts it to the disc's edge.
    g.reduceClipRegion(clip);
    g.setColour(figure);
    g.fillEllipse(16, 9, 18, 18);
    g.fillEllipse(7, 30, 36, 30);
    return image;
}

// Recording studio: the save button of a slot.
juce::Image drawSaveRecordIcon()
{
    // 40 x 40: a floppy disk in the studio's grey-blue, drawn to the button's size.
    juce::Image image(juce::Image::ARGB, 40, 40, true);
    juce::Graphics g(image);
    g.setColour(juce::Colour(0xff4a7fb0));
    g.fillRoundedRectangle(8, 8, 24, 24, 3);
    g.setColour(juce::Colour(0xffe8eef4));
    g.fillRect(13.0f, 8.0f, 12.0f, 8.0f);
    g.fillRoundedRectangle(12, 20, 16, 10, 1.5f);
    g.setColour(juce::Colour(0xff4a7fb0));
    // A slot in the body's colour, drawn last because it lies on top of the light shutter.
    g.fillRect(21.0f, 9.5f, 2.5f, 5.0f);
    return image;
}

// The engine page's switch, 120 x 50: a rocker with a power mark, lit when on,
// neutral grey when off.
juce::Image drawEngineSwitch(bool on)
{
    juce::Image image(juce::Image::ARGB, 120, 50, true);
    juce::Graphics g(image);
    const auto accent = on ? juce::Colour(0xff39c0d0) : juce::Colour(0xff5c5e60);
    g.setColour(juce::Colour(0xff222426));
    g.fillRoundedRectangle(6, 8, 72, 34, 17);
    g.setColour(accent);
    g.drawRoundedRectangle(6, 8, 72, 34, 17, 2);
    // The track spans x = 6 to 78 and the knob is 28 wide, so it covers 46 to 74 when on and 10 to
    // 38 when off, 4 from the track's end either way.
    const float knobX = on ? 46.0f : 10.0f;
    g.setColour(on ? accent : juce::Colour(0xff8e9094));
    g.fillEllipse(knobX, 12, 28, 26);
    // The power mark on the knob: an open ring and its stroke.
    const float cx = knobX + 14, cy = 25;
    juce::Path ring;
    // Leaves 0.6 radians open on each side of 12 o'clock, the gap that the upright stroke passes
    // through.
    ring.addCentredArc(cx, cy, 7, 7, 0, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    g.setColour(juce::Colour(0xff222426));
    g.strokePath(ring, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.drawLine(cx, cy - 9, cx, cy - 2, 2.0f);
    return image;
}

// The download box's pictures: a 20 x 50 strip per kind, 20 x 20 state marks.
juce::Image drawDownloadKind(juce::Colour accent, bool sound)
{
    juce::Image image(juce::Image::ARGB, 20, 50, true);
    juce::Graphics g(image);
    g.setColour(accent);
    g.fillRoundedRectangle(2, 2, 16, 46, 4);
    g.setColour(juce::Colours::white);
    if (sound)
    {
        // A note.
        g.fillEllipse(5, 29, 7, 6);
        // The stem's right edge, 10.5 + 1.5 = 12, is flush with the note head's, and its foot at y
        // = 32 meets the head at half height.
        g.fillRect(10.5f, 14.0f, 1.5f, 18.0f);
        g.fillRect(10.5f, 14.0f, 5.0f, 2.0f);
    }
    else
    {
        // Three sliders of a rack.
        for (int i = 0; i < 3; ++i)
        {
            g.fillRect(5.0f + i * 4.0f, 13.0f, 1.2f, 24.0f);
            // Each handle starts 1.2 left of its 1.2 wide track and is 3.6 wide, so it is centred
            // on it. The handles step down through y = 17, 24 and 31.
            g.fillRect(3.8f + i * 4.0f, 17.0f + i * 7.0f, 3.6f, 3.0f);
        }
    }
    return image;
}

juce::Image drawDownloadState(bool success)
{
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    g.setColour(success ? juce::Colour(0xff3cb371) : juce::Colour(0xffd9534f));
    g.fillEllipse(1, 1, 18, 18);
    g.setColour(juce::Colours::white);
    juce::Path mark;
    if (success)
    {
        mark.startNewSubPath(5.5f, 10.5f);
        mark.lineTo(8.5f, 13.5f);
        mark.lineTo(14.5f, 6.5f);
    }
    else
    {
        mark.startNewSubPath(6.5f, 6.5f);
        mark.lineTo(13.5f, 13.5f);
        // The second diagonal needs its own sub-path, or a line would join it to the first.
        mark.startNewSubPath(13.5f, 6.5f);
        mark.lineTo(6.5f, 13.5f);
    }
    g.strokePath(mark, juce::PathStrokeType(2.2f));
    return image;
}

} // namespace

// Returns two pictures per button, coloured and "-grey", then the single ones. The file names are
// what loaders look up, for example "tray-icon.png" in MyTray, so a rename has to be made on both
// sides.
std::vector<AppArt::Picture> AppArt::drawAll(juce::Typeface::Ptr typeface)
{
    struct ButtonArt
    {
        const char* stem;
        const char* label; // UTF-8
        juce::uint32 accent;
        IconPainter painter;
    };
    const ButtonArt buttons[] = {
        {"yunjijia", "云机架", 0xff39c0d0, paintCloudRack},
        {"hecaisheng", "喝彩声", 0xfff0a030, paintSpeaker},
        {"record-studio-left-icon", "录音棚", 0xffe8506a, paintMicrophone},
        {"jiaocheng", "教程", 0xff62c462, paintBook},
        {"xiazaixiang", "下载箱", 0xff8c72f0, paintDownloadBox},
    };

    std::vector<Picture> pictures;
    for (const auto& b : buttons)
    {
        // The labels hold non-ASCII UTF-8 bytes, which String's plain const char* constructor does
        // not accept; the stems are ASCII and can use it.
        const auto label = juce::String::fromUTF8(b.label);
        const juce::String stem(b.stem);
        pictures.push_back(
            {stem + ".png", drawButton(b.painter, label, true, juce::Colour(b.accent), typeface)});
        pictures.push_back({stem + "-grey.png",
                            drawButton(b.painter, label, false, juce::Colour(b.accent), typeface)});
    }
    pictures.push_back({"win-icon.png", drawAppIcon(64)});
    // Drawn again at 32 rather than scaled down from 64, which keeps the edges sharp.
    pictures.push_back({"tray-icon.png", drawAppIcon(32)});
    pictures.push_back({"portrait.png", drawPortrait(true)});
    pictures.push_back({"portrait_grey.png", drawPortrait(false)});
    pictures.push_back({"down-sound-icon.png", drawDownloadKind(juce::Colour(0xff39c0d0), true)});
    pictures.push_back({"down-effect-icon.png", drawDownloadKind(juce::Colour(0xff8c72f0), false)});
    pictures.push_back({"success-icon.png", drawDownloadState(true)});
    pictures.push_back({"fail-icon.png", drawDownloadState(false)});
    pictures.push_back({"save-record-icon.png", drawSaveRecordIcon()});
    pictures.push_back({"engine-switch-on.png", drawEngineSwitch(true)});
    pictures.push_back({"engine-switch-off.png", drawEngineSwitch(false)});
    return pictures;
}

juce::Image AppArt::appIcon(int size)
{
    return drawAppIcon(size);
}

// Returns true only if the folder is there or could be made and every picture was written. One
// failure does not stop the rest, so a false result can leave a partly filled folder.
bool AppArt::writeAll(const juce::File& folder, juce::Typeface::Ptr typeface)
{
    if (!folder.createDirectory())
        return false;
    juce::PNGImageFormat png;
    bool allWritten = true;
    for (const auto& picture : drawAll(typeface))
    {
        const auto file = folder.getChildFile(picture.fileName);
        // FileOutputStream opens an existing file at its end, so without the delete the new PNG
        // would be appended to the old one.
        file.deleteFile();
        juce::FileOutputStream out(file);
        // allWritten stands last so that an earlier failure does not short-circuit the write, yet
        // still keeps the result false.
        allWritten = out.openedOk() && png.writeImageToStream(picture.image, out) && allWritten;
    }
    return allWritten;
}

} // namespace sonaro
