/*
 * Checks the drawn pictures on three levels: their names and pixel sizes against a fixed table,
 * the pixels themselves for ink and colour, and the PNG files read back from a temporary folder.
 * The two helpers scan an image pixel by pixel and serve the second check only. That check is
 * skipped when no CJK typeface can be loaded, while the other two run regardless.
 */
#include "app/art/AppArt.h"

#include "app/CjkTypeface.h"
#include "settings/testing/TestImages.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// Stops at the first pixel that is not fully transparent; an empty area gives false. Right and
// bottom edges are exclusive, so {8, 8, 32, 34} covers x 8 to 39 and y 8 to 41.
bool hasInkIn(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return true;
    return false;
}

// Pixels with alpha of 40 or less are left out, because the colour of nearly transparent edge
// pixels is too coarse to judge. An image with no pixel above that gives 0.
float maxSaturation(const juce::Image& image)
{
    float most = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt(x, y); c.getAlpha() > 40)
                most = std::max(most, c.getSaturation());
    return most;
}

} // namespace

TEST(AppArt, DrawsEveryPictureTheProgramReadsAtItsSize)
{
    const std::map<juce::String, std::pair<int, int>> expected{
        {"yunjijia.png", {100, 50}},
        {"yunjijia-grey.png", {100, 50}},
        {"hecaisheng.png", {100, 50}},
        {"hecaisheng-grey.png", {100, 50}},
        {"record-studio-left-icon.png", {100, 50}},
        {"record-studio-left-icon-grey.png", {100, 50}},
        {"jiaocheng.png", {100, 50}},
        {"jiaocheng-grey.png", {100, 50}},
        {"xiazaixiang.png", {100, 50}},
        {"xiazaixiang-grey.png", {100, 50}},
        {"win-icon.png", {64, 64}},
        {"tray-icon.png", {32, 32}},
        {"portrait.png", {50, 50}},
        {"portrait_grey.png", {50, 50}},
        {"down-sound-icon.png", {20, 50}},
        {"down-effect-icon.png", {20, 50}},
        {"success-icon.png", {20, 20}},
        {"fail-icon.png", {20, 20}},
        {"save-record-icon.png", {40, 40}},
        {"engine-switch-on.png", {120, 50}},
        {"engine-switch-off.png", {120, 50}},
    };
    std::map<juce::String, std::pair<int, int>> drawn;
    for (const auto& picture : sonaro::AppArt::drawAll(sonaro::CjkTypeface::load()))
        drawn[picture.fileName] = {picture.image.getWidth(), picture.image.getHeight()};
    // Comparing whole maps makes a missing, an extra and a wrongly sized picture fail alike.
    EXPECT_EQ(drawn, expected);
}

TEST(AppArt, ButtonsCarryIconAndLabelAndGreyPicturesHaveNoColour)
{
    auto typeface = sonaro::CjkTypeface::load();
    if (typeface == nullptr)
        GTEST_SKIP() << "no CJK font installed";
    for (const auto& picture : sonaro::AppArt::drawAll(typeface))
    {
        SCOPED_TRACE(picture.fileName);
        const bool grey = picture.fileName.contains("grey") || picture.fileName.contains("-off");
        // The width picks out the strip's buttons; no other picture in the table is 100 wide.
        if (picture.image.getWidth() == 100)
        {
            EXPECT_TRUE(hasInkIn(picture.image, {8, 8, 32, 34}));   // icon
            EXPECT_TRUE(hasInkIn(picture.image, {46, 15, 50, 20})); // label
        }
        if (grey)
            EXPECT_LT(maxSaturation(picture.image), 0.15f);
        else
            EXPECT_GT(maxSaturation(picture.image), 0.4f);
    }
}

TEST(AppArt, WritesReadablePngFiles)
{
    sonaro::test::TempFolder temp;
    const auto folder = temp.folder.getChildFile("images");
    ASSERT_TRUE(sonaro::AppArt::writeAll(folder, sonaro::CjkTypeface::load()));
    const auto icon = juce::ImageFileFormat::loadFrom(folder.getChildFile("win-icon.png"));
    EXPECT_EQ(icon.getWidth(), 64);
    // Must equal the number of entries in the size table above.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.png"), 21);
}
