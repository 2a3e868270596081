/*
 * Checks the canvas by comparing images before and after drawing, mostly through the box around
 * the changed pixels. The cases cover exact rectangle edges and word layout, origin with clip,
 * blending against replacing, and text staying inside its rectangle.
 */
#include "platform/gui/Canvas.h"

#include <gtest/gtest.h>

using namespace Tessera::Platform;

namespace
{

/** The bounding box of pixels that differ between a and b. */
PixelRect changedArea(const PixelImage& a, const PixelImage& b)
{
    // The box starts inside out, so the first differing pixel sets all four sides. A right side
    // still at -1 means nothing differed. Changed columns 3 to 7 give a width of 7 - 3 + 1 = 5.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

TEST(Canvas, FilledRectangleCoversExactlyItsPixelsInTheImageLayout)
{
    PixelImage image(20, 10, 0xFF000000);
    const PixelImage before = image;
    Canvas::create(image)->fillRect({3, 2, 5, 4}, Paint::solid(0xFF112233));
    const PixelRect changed = changedArea(before, image);
    EXPECT_EQ(changed.x, 3);
    EXPECT_EQ(changed.y, 2);
    EXPECT_EQ(changed.w, 5);
    EXPECT_EQ(changed.h, 4);
    EXPECT_EQ(image.at(3, 2), 0xFF112233u); // 0xAARRGGBB words
}

TEST(Canvas, OriginAndClipMoveAndLimitDrawing)
{
    PixelImage image(20, 20, 0xFF000000);
    const PixelImage before = image;
    auto canvas = Canvas::create(image);
    canvas->setOrigin(10, 10);
    canvas->clipTo({0, 0, 4, 4});
    // The rectangle reaches from 5 past the image's edge in target pixels, so only the clip can
    // explain the 4 x 4 result at (10, 10).
    canvas->fillRect({-5, -5, 50, 50}, Paint::solid(0xFFFFFFFF));
    const PixelRect changed = changedArea(before, image);
    EXPECT_EQ(changed.x, 10);
    EXPECT_EQ(changed.y, 10);
    EXPECT_EQ(changed.w, 4);
    EXPECT_EQ(changed.h, 4);
}

TEST(Canvas, BlendedImageKeepsWhatIsBehindItsTransparentPixels)
{
    PixelImage handle(4, 4, 0); // transparent
    Canvas::create(handle)->fillRect({1, 1, 2, 2}, Paint::solid(0xFFFF0000));
    PixelImage target(8, 8, 0xFF0000FF);
    // The 4 x 4 picture lands at (2, 2): its transparent corner falls on that pixel and its red
    // block starts at (3, 3).
    Canvas::create(target)->drawImage(handle, 0, 0, 4, 4, 2, 2, true);
    EXPECT_EQ(target.at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(target.at(3, 3), 0xFFFF0000u);
    PixelImage replaced(8, 8, 0xFF0000FF);
    Canvas::create(replaced)->drawImage(handle, 0, 0, 4, 4, 2, 2, false);
    // Without blending the transparent pixel itself is copied, so the blue behind it is gone.
    EXPECT_EQ(replaced.at(2, 2), 0u);
}

TEST(Canvas, TextDrawsInkOnlyInsideItsRectangle)
{
    PixelImage image(60, 30, 0xFF000000);
    const PixelImage before = image;
    Canvas::create(image)->text("888", {10, 5, 30, 16}, 0xFFFFFFFF, 12, Canvas::Align::centre,
                                true);
    const PixelRect changed = changedArea(before, image);
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.x, 10);
    EXPECT_GE(changed.y, 5);
    // The limits are the rectangle's far edges, 10 + 30 and 5 + 16.
    EXPECT_LE(changed.right(), 40);
    EXPECT_LE(changed.bottom(), 21);
}
