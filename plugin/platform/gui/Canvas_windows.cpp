// The canvas on Windows: GDI+ draws into the picture's own memory (a 32-bit premultiplied
// ARGB bitmap has exactly the PixelImage layout), with anti-aliased shapes, gradients and
// text in the system's sans-serif face. GDI+ is part of every Windows since XP and of Wine,
// so the plug-in carries no drawing library.

#include "platform/gui/Canvas.h"

#include "common/WideText_windows.h"

#include <algorithm>
#include <mutex>

#include <gdiplus.h>

namespace Tessera::Platform
{

namespace
{
namespace G = Gdiplus;

/** GDI+ is started once per process at the first canvas and stays until the process ends
    (it must not be stopped from a DLL's unloading). */
bool startGdiplus()
{
    static std::once_flag once;
    static bool started = false;
    // Canvases created at once on several threads wait here for one start. A failed start is
    // remembered and not tried again.
    std::call_once(once, [] {
        ULONG_PTR token = 0;
        G::GdiplusStartupInput input;
        started = G::GdiplusStartup(&token, &input, nullptr) == G::Ok;
    });
    return started;
}

G::Color colourOf(std::uint32_t argb)
{
    // The word already has GDI+'s channel order and is passed unmultiplied; the drawing into the
    // bitmap does the premultiplying.
    return G::Color(G::ARGB(argb));
}

// Shapes and text go through GDI+, which applies origin and clip itself. clear() and drawImage()
// write the image's words directly, so they add ox and oy and cut to clip by hand.
class GdiplusCanvas final : public Canvas
{
public:
    explicit GdiplusCanvas(PixelImage& target)
        : image(target),
          bitmap(target.width(), target.height(), target.stride(), PixelFormat32bppPARGB,
                 reinterpret_cast<BYTE*>(target.data())),
          graphics(&bitmap)
    {
        graphics.SetSmoothingMode(G::SmoothingModeAntiAlias);
        // Pixel centres at half coordinates, as in the other backend: a rectangle on whole
        // coordinates covers exactly its pixels.
        graphics.SetPixelOffsetMode(G::PixelOffsetModeHalf);
        graphics.SetTextRenderingHint(G::TextRenderingHintAntiAlias);
        // The clip member starts as an empty rectangle, with which clear() and drawImage() would
        // touch no pixel.
        resetClip();
    }

    void setOrigin(int x, int y) override
    {
        ox = x;
        oy = y;
        // Without the reset each origin would add to the one before.
        graphics.ResetTransform();
        graphics.TranslateTransform(G::REAL(x), G::REAL(y));
        // The clip is kept in image coordinates, so it must be handed over again in the new moved
        // ones to stay on the same pixels.
        applyClip();
    }

    void clipTo(const PixelRect& r) override
    {
        // With the origin at (10, 10), a clip of {0, 0, 4, 4} is stored as {10, 10, 4, 4}. Cutting
        // it to the image keeps the direct writes inside the pixel memory.
        clip = intersect({r.x + ox, r.y + oy, r.w, r.h}, whole());
        applyClip();
    }

    void resetClip() override
    {
        clip = whole();
        applyClip();
    }

    void clear(const PixelRect& r, std::uint32_t colour) override
    {
        const PixelRect area = intersect({r.x + ox, r.y + oy, r.w, r.h}, clip);
        // These words bypass GDI+, so the colour has to be brought into the image's premultiplied
        // form here.
        const std::uint32_t pixel = premultiplied(colour);
        for (int y = area.y; y < area.bottom(); ++y)
            std::fill_n(image.data() + std::size_t(y) * image.width() + area.x, area.w, pixel);
    }

    void fillRect(const PixelRect& r, const Paint& paint) override
    {
        // The brush box is in moved coordinates like the shape, because GDI+ transforms both.
        auto brush = brushFor(paint, G::RectF(G::REAL(r.x), G::REAL(r.y), G::REAL(r.w), G::REAL(r.h)));
        graphics.FillRectangle(brush.get(), r.x, r.y, r.w, r.h);
    }

    void fillRoundedRect(const PixelRect& r, double radius, const Paint& paint) override
    {
        G::GraphicsPath path;
        roundedPath(path, r.x, r.y, r.w, r.h, radius);
        auto brush = brushFor(paint, G::RectF(G::REAL(r.x), G::REAL(r.y), G::REAL(r.w), G::REAL(r.h)));
        graphics.FillPath(brush.get(), &path);
    }

    void strokeRoundedRect(const PixelRect& r, double radius, std::uint32_t colour,
                           double width) override
    {
        // The line runs inside the rectangle, half its width from the edge.
        const double inset = width / 2;
        G::GraphicsPath path;
        // The path's radius shrinks with the inset so that the outer edge gets the radius asked
        // for: radius 6 and width 2 give a path radius of 5, and the outer half of the line adds
        // 1. A radius below the inset becomes 0, a square corner.
        roundedPath(path, r.x + inset, r.y + inset, r.w - width, r.h - width,
                    std::max(0.0, radius - inset));
        G::Pen pen(colourOf(colour), G::REAL(width));
        graphics.DrawPath(&pen, &path);
    }

    void fillEllipse(double cx, double cy, double rx, double ry, const Paint& paint) override
    {
        const G::RectF box(G::REAL(cx - rx), G::REAL(cy - ry), G::REAL(2 * rx), G::REAL(2 * ry));
        auto brush = brushFor(paint, box);
        graphics.FillEllipse(brush.get(), box);
    }

    void strokeEllipse(double cx, double cy, double rx, double ry, std::uint32_t colour,
                       double width) override
    {
        G::Pen pen(colourOf(colour), G::REAL(width));
        // The line is centred on the ellipse, so half its width lies outside the given radii.
        graphics.DrawEllipse(&pen, G::REAL(cx - rx), G::REAL(cy - ry), G::REAL(2 * rx),
                             G::REAL(2 * ry));
    }

    void line(double x1, double y1, double x2, double y2, std::uint32_t colour,
              double width) override
    {
        G::Pen pen(colourOf(colour), G::REAL(width));
        graphics.DrawLine(&pen, G::REAL(x1), G::REAL(y1), G::REAL(x2), G::REAL(y2));
    }

    void polyline(const std::vector<float>& xy, std::uint32_t colour, double width) override
    {
        const auto points = pointsOf(xy);
        if (points.size() < 2)
            return;
        G::Pen pen(colourOf(colour), G::REAL(width));
        pen.SetLineJoin(G::LineJoinRound);
        graphics.DrawLines(&pen, points.data(), INT(points.size()));
    }

    void fillUnder(const std::vector<float>& xy, double baseline, const Paint& paint) override
    {
        auto points = pointsOf(xy);
        if (points.size() < 2)
            return;
        // Both values are copied before points grows, since back() then means another point and
        // references may no longer hold.
        const G::REAL first = points.front().X, last = points.back().X;
        points.emplace_back(last, G::REAL(baseline));
        points.emplace_back(first, G::REAL(baseline));
        G::GraphicsPath path;
        // The polygon closes itself from the baseline under the first point back up to that point.
        path.AddPolygon(points.data(), INT(points.size()));
        G::RectF box;
        // The bounds include the baseline, so the gradient runs over the full height of the area.
        path.GetBounds(&box);
        auto brush = brushFor(paint, box);
        graphics.FillPath(brush.get(), &path);
    }

    void text(const std::string& utf8, const PixelRect& r, std::uint32_t colour, double size,
              Align align, bool bold) override
    {
        const std::wstring wide = toWide(utf8);
        if (wide.empty())
            return;
        // The size is given in pixels, so the screen's resolution does not scale the text.
        G::Font font(&sansSerif(), G::REAL(size), bold ? G::FontStyleBold : G::FontStyleRegular,
                     G::UnitPixel);
        G::StringFormat format;
        format.SetAlignment(align == Align::left     ? G::StringAlignmentNear
                            : align == Align::centre ? G::StringAlignmentCenter
                                                     : G::StringAlignmentFar);
        // Line alignment is the vertical direction here; it centres the text between the top and
        // bottom of r.
        format.SetLineAlignment(G::StringAlignmentCenter);
        // Text too long for the rectangle stays on one line and does not break into a second.
        format.SetFormatFlags(G::StringFormatFlagsNoWrap);
        G::SolidBrush brush(colourOf(colour));
        graphics.DrawString(wide.c_str(), INT(wide.size()), &font,
                            G::RectF(G::REAL(r.x), G::REAL(r.y), G::REAL(r.w), G::REAL(r.h)),
                            &format, &brush);
    }

    void drawImage(const PixelImage& source, int sx, int sy, int w, int h, int dx, int dy,
                   bool blend) override
    {
        // Whole pixels only: copied or blended here, exactly (premultiplied "over").
        int left = dx + ox, top = dy + oy;
        // Cutting to the clip, which lies inside the image, bounds every write below; the source
        // is checked separately for each row and column.
        const PixelRect area = intersect({left, top, w, h}, clip);
        for (int y = area.y; y < area.bottom(); ++y)
        {
            // The target row is mapped back into the source: with top 5 and sy 2, row 7 reads
            // source row 4. Rows and columns outside the source are skipped and leave the target
            // as it is.
            const int srcY = sy + (y - top);
            if (srcY < 0 || srcY >= source.height())
                continue;
            std::uint32_t* out = image.data() + std::size_t(y) * image.width();
            for (int x = area.x; x < area.right(); ++x)
            {
                const int srcX = sx + (x - left);
                if (srcX < 0 || srcX >= source.width())
                    continue;
                const std::uint32_t s = source.at(srcX, srcY);
                out[x] = blend ? over(s, out[x]) : s;
            }
        }
    }

private:
    PixelRect whole() const { return {0, 0, image.width(), image.height()}; }

    static PixelRect intersect(const PixelRect& a, const PixelRect& b)
    {
        const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
        const int r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
        // Rectangles that do not meet would give a negative size; it becomes 0, so loops over the
        // result do nothing.
        return {x, y, std::max(0, r - x), std::max(0, bottom - y)};
    }

    /** The clip in moved coordinates (GDI+ applies the transform to it). */
    void applyClip()
    {
        // Subtracting the origin cancels the translation that GDI+ will add, so the clip lands on
        // its stored pixels.
        graphics.SetClip(G::Rect(clip.x - ox, clip.y - oy, clip.w, clip.h));
    }

    static std::uint32_t premultiplied(std::uint32_t argb)
    {
        const std::uint32_t a = argb >> 24;
        // Adding 127 before the division rounds to the nearest value. A channel of 255 at alpha
        // 128 gives 32767 / 255 = 128, so 0x80FF0000 becomes 0x80800000.
        auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
               channel(argb & 0xFF);
    }

    static std::uint32_t over(std::uint32_t s, std::uint32_t d)
    {
        // The source is already multiplied by its alpha, so only the target is scaled, by what the
        // source lets through. 0x80800000 over 0xFF0000FF keeps 127 parts of 255 and gives
        // 0xFF80007F.
        const std::uint32_t keep = 255 - (s >> 24);
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            const std::uint32_t c = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * keep + 127) / 255;
            // The limit keeps a channel from carrying into its neighbour if a source channel is
            // larger than its alpha allows.
            result |= std::min<std::uint32_t>(c, 255) << shift;
        }
        return result;
    }

    /** Arial where it is installed (Windows), else Tahoma (Wine's own fonts), else what
        GDI+ calls its sans-serif face. */
    static const G::FontFamily& sansSerif()
    {
        // The search runs once, at the first text drawn. The family found is deliberately not
        // deleted, because the returned reference is used until the process ends.
        static const G::FontFamily* family = [] {
            for (const wchar_t* name : {L"Arial", L"Tahoma", L"DejaVu Sans", L"Liberation Sans"})
            {
                auto* candidate = new G::FontFamily(name);
                if (candidate->IsAvailable())
                    return static_cast<const G::FontFamily*>(candidate);
                delete candidate;
            }
            return G::FontFamily::GenericSansSerif();
        }();
        return *family;
    }

    static std::vector<G::PointF> pointsOf(const std::vector<float>& xy)
    {
        std::vector<G::PointF> points;
        points.reserve(xy.size() / 2);
        // A last value without a partner is dropped, so the callers only need to count points.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            points.emplace_back(xy[i], xy[i + 1]);
        return points;
    }

    static void roundedPath(G::GraphicsPath& path, double x, double y, double w, double h,
                            double radius)
    {
        // Limiting the radius to half of each side keeps the corner arcs from overlapping.
        const double r = std::min({radius, w / 2, h / 2});
        // Square corners take a plain rectangle, as arcs of no size cannot form the outline.
        if (r <= 0)
        {
            path.AddRectangle(G::RectF(G::REAL(x), G::REAL(y), G::REAL(w), G::REAL(h)));
            return;
        }
        const auto d = G::REAL(2 * r);
        // Each arc is given by the box of its full circle, hence the diameter, and by start and
        // sweep in degrees, clockwise from the right. 180 with 90 runs from the left side to the
        // top; GDI+ joins the arcs by straight lines.
        path.AddArc(G::REAL(x), G::REAL(y), d, d, 180, 90);
        path.AddArc(G::REAL(x + w - 2 * r), G::REAL(y), d, d, 270, 90);
        path.AddArc(G::REAL(x + w - 2 * r), G::REAL(y + h - 2 * r), d, d, 0, 90);
        path.AddArc(G::REAL(x), G::REAL(y + h - 2 * r), d, d, 90, 90);
        path.CloseFigure();
    }

    static std::unique_ptr<G::Brush> brushFor(const Paint& paint, const G::RectF& box)
    {
        // A gradient needs some distance between its ends, so a box without width or height falls
        // back to the first colour.
        if (paint.from == paint.to || box.Width <= 0 || box.Height <= 0)
            return std::make_unique<G::SolidBrush>(colourOf(paint.from));
        const G::PointF start(box.X, box.Y);
        const G::PointF end = paint.horizontal ? G::PointF(box.X + box.Width, box.Y)
                                               : G::PointF(box.X, box.Y + box.Height);
        auto brush = std::make_unique<G::LinearGradientBrush>(start, end, colourOf(paint.from),
                                                              colourOf(paint.to));
        // The gradient repeats beyond its ends. Mirroring each repeat keeps the starting colour
        // from showing as a line at the far edge.
        brush->SetWrapMode(G::WrapModeTileFlipXY);
        return brush;
    }

    PixelImage& image;
    // The bitmap has to be declared before graphics, which is built on it and must be destroyed
    // first.
    G::Bitmap bitmap;
    G::Graphics graphics;
    int ox = 0;
    int oy = 0;
    // The clip in image coordinates, always within the image.
    PixelRect clip;
};

} // namespace

std::unique_ptr<Canvas> Canvas::create(PixelImage& target)
{
    // Callers have to expect a null pointer when GDI+ cannot be started.
    if (!startGdiplus())
        return nullptr;
    return std::make_unique<GdiplusCanvas>(target);
}

} // namespace Tessera::Platform
