/*
 * Draws with cairo directly into the pixel memory of an image. Shape calls build a path and pass
 * it to fillWith() or stroke(), which set the colour, consume the path and flush the surface. Text
 * and pictures change the cairo state between a save and a restore instead. One saved base state
 * lies under everything, and setOrigin() returns to it before moving the coordinates.
 */
#include "platform/gui/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Tessera::Platform
{
namespace
{

void setColour(cairo_t* cr, std::uint32_t c)
{
    // Cairo takes plain, not premultiplied, channels from 0 to 1 and premultiplies them itself:
    // 0x80FF0000 becomes red 1.0 with alpha 128 / 255, about 0.5.
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                          (c & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0);
}

void addStop(cairo_pattern_t* p, double offset, std::uint32_t c)
{
    cairo_pattern_add_color_stop_rgba(p, offset, ((c >> 16) & 0xFF) / 255.0,
                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                      ((c >> 24) & 0xFF) / 255.0);
}

/** Cairo on a PixelImage: the image's layout is cairo's ARGB32 on this machine. */
class CairoCanvas final : public Canvas
{
public:
    explicit CairoCanvas(PixelImage& target)
    {
        // The surface uses the image's memory without copying, so the image must keep its buffer
        // while the canvas lives.
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(),
            target.height(), target.stride());
        cr = cairo_create(surface);
        // This saved state, without origin or clip, is the one reset() goes back to.
        cairo_save(cr);
    }
    ~CairoCanvas() override
    {
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }

    void setOrigin(int x, int y) override
    {
        originX = x;
        originY = y;
        // Going back to the base state also drops the clip, so a clip has to be set after the
        // origin.
        reset();
    }
    void clipTo(const PixelRect& r) override
    {
        // Cairo intersects a new clip with the current one, so the old one must go first or clips
        // could only shrink.
        cairo_reset_clip(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
    }
    void resetClip() override { cairo_reset_clip(cr); }

    void clear(const PixelRect& r, std::uint32_t colour) override
    {
        cairo_save(cr);
        // The source operator writes the colour as it is, where the default one would leave the
        // pixels unchanged for a transparent colour.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setColour(cr, colour);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
    void fillRect(const PixelRect& r, const Paint& paint) override
    {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        fillWith(paint, r);
    }
    void fillRoundedRect(const PixelRect& r, double radius, const Paint& paint) override
    {
        roundedPath(r.x, r.y, r.w, r.h, radius);
        fillWith(paint, r);
    }
    void strokeRoundedRect(const PixelRect& r, double radius, std::uint32_t colour,
                           double width) override
    {
        // A stroke spreads half its width to each side of the path. For a 10 x 10 rectangle and
        // width 2 the path is 8 x 8 at offset 1, so the line ends exactly at the rectangle's edge.
        roundedPath(r.x + width / 2, r.y + width / 2, r.w - width, r.h - width, radius);
        stroke(colour, width);
    }
    void fillEllipse(double cx, double cy, double rx, double ry, const Paint& paint) override
    {
        ellipsePath(cx, cy, rx, ry);
        // The box only places the gradient, so rounding it to whole pixels does not change the
        // ellipse's outline.
        fillWith(paint, {int(cx - rx), int(cy - ry), int(2 * rx + 1), int(2 * ry + 1)});
    }
    void strokeEllipse(double cx, double cy, double rx, double ry, std::uint32_t colour,
                       double width) override
    {
        ellipsePath(cx, cy, rx, ry);
        stroke(colour, width);
    }
    void line(double x1, double y1, double x2, double y2, std::uint32_t colour,
              double width) override
    {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        stroke(colour, width);
    }
    void polyline(const std::vector<float>& xy, std::uint32_t colour, double width) override
    {
        // Fewer than four numbers are fewer than two points, which make no line.
        if (xy.size() < 4)
            return;
        cairo_move_to(cr, xy[0], xy[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
            cairo_line_to(cr, xy[i], xy[i + 1]);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        stroke(colour, width);
    }
    void fillUnder(const std::vector<float>& xy, double baseline, const Paint& paint) override
    {
        if (xy.size() < 4)
            return;
        // The outline goes from the baseline up to the first point, along the line, and down again
        // below the last point. The values must come in whole pairs, since the last x is read at
        // size() - 2.
        cairo_move_to(cr, xy[0], baseline);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            cairo_line_to(cr, xy[i], xy[i + 1]);
        cairo_line_to(cr, xy[xy.size() - 2], baseline);
        cairo_close_path(cr);
        // The gradient spans the whole filled area, baseline included. Points (0, 5) and (10, 2)
        // over baseline 20 give top 2 and bottom 20, so a box 18 high.
        double top = baseline, bottom = baseline;
        for (std::size_t i = 1; i < xy.size(); i += 2)
        {
            top = std::min<double>(top, xy[i]);
            bottom = std::max<double>(bottom, xy[i]);
        }
        fillWith(paint, {int(xy[0]), int(top), int(xy[xy.size() - 2] - xy[0]), int(bottom - top)});
    }
    void text(const std::string& utf8, const PixelRect& r, std::uint32_t colour, double size,
              Align align, bool bold) override
    {
        cairo_save(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, utf8.c_str(), &ext);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        // The bearing is the gap between the pen position and the first ink; taking it off puts
        // the ink itself at the edge. With r.x 10, r.w 30, ink width 20 and bearing 1, centred
        // text starts at 10 + 5 - 1 = 14.
        double x = r.x - ext.x_bearing;
        if (align == Align::centre)
            x = r.x + (r.w - ext.width) / 2 - ext.x_bearing;
        else if (align == Align::right)
            x = r.x + r.w - ext.width - ext.x_bearing;
        // The height comes from the font and not from the string, so texts with different letters
        // share one baseline in equal rectangles.
        const double y = r.y + (r.h - (font.ascent + font.descent)) / 2 + font.ascent;
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        // This narrows the clip in force to the text's rectangle; the restore below brings the
        // former clip back.
        cairo_clip(cr);
        setColour(cr, colour);
        cairo_move_to(cr, std::round(x), std::round(y));
        cairo_show_text(cr, utf8.c_str());
        cairo_restore(cr);
        cairo_surface_flush(surface);
    }
    void drawImage(const PixelImage& source, int sx, int sy, int w, int h, int dx, int dy,
                   bool blend) override
    {
        if (source.empty() || w <= 0 || h <= 0)
            return;
        cairo_surface_t* src = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source.data())),
            CAIRO_FORMAT_ARGB32, source.width(), source.height(), source.stride());
        cairo_save(cr);
        if (!blend)
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The whole source is placed so that its pixel (sx, sy) falls on (dx, dy). With sx 4 and
        // dx 10 its left edge lies at 6, and the rectangle below cuts out the wanted block.
        cairo_set_source_surface(cr, src, dx - sx, dy - sy);
        cairo_rectangle(cr, dx, dy, w, h);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(src);
        cairo_surface_flush(surface);
    }

private:
    void reset()
    {
        // Restoring and saving again keeps exactly one base state on the stack. Origins therefore
        // replace each other and do not add up.
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, originX, originY);
    }
    void roundedPath(double x, double y, double w, double h, double r)
    {
        // The radius is limited to half the shorter side, so opposite corners cannot overlap: a 10
        // x 6 box with radius 5 uses 3.
        r = std::min({r, w / 2, h / 2});
        // Starting a new sub-path keeps the first arc from being joined to an earlier point. The
        // later arcs rely on that joining for the straight sides.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }
    void ellipsePath(double cx, double cy, double rx, double ry)
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A scale of 0 would put the cairo context into a lasting error state, so an empty radius
        // becomes a tiny one.
        cairo_scale(cr, rx > 0 ? rx : 0.01, ry > 0 ? ry : 0.01);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path survives the restore in final coordinates, while the scale goes away. A later
        // stroke thus has the same width all round.
        cairo_restore(cr);
    }
    void fillWith(const Paint& paint, const PixelRect& r)
    {
        if (paint.from == paint.to)
        {
            setColour(cr, paint.from);
            cairo_fill(cr);
        }
        else
        {
            // Only the gradient's two ends come from r; the area painted is the path the caller
            // has built.
            cairo_pattern_t* p = paint.horizontal
                                     ? cairo_pattern_create_linear(r.x, 0, r.x + r.w, 0)
                                     : cairo_pattern_create_linear(0, r.y, 0, r.y + r.h);
            addStop(p, 0, paint.from);
            addStop(p, 1, paint.to);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so ours can be given up here.
            cairo_pattern_destroy(p);
        }
        cairo_surface_flush(surface);
    }
    void stroke(std::uint32_t colour, double width)
    {
        setColour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
    }

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int originX = 0;
    int originY = 0;
};

} // namespace

std::unique_ptr<Canvas> Canvas::create(PixelImage& target)
{
    return std::make_unique<CairoCanvas>(target);
}

} // namespace Tessera::Platform
