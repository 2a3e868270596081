/*
 * Checks the portrait by rendering it off screen and reading single pixels. Each test points a 100
 * x 50 portrait at a temporary folder holding just the pictures it needs, then sets the login flag
 * and looks at where colour appears.
 */
#include "cloud/Portrait.h"

#include "settings/testing/TestImages.h"

#include <gtest/gtest.h>

namespace
{

const juce::Colour coloured(0xffd02020);
const juce::Colour grey(0xff2020d0);

juce::Colour pixelAt(Portrait& portrait, int x, int y)
{
    // Each call renders again, so the pixel reflects the login state of that moment.
    return portrait.createComponentSnapshot(portrait.getLocalBounds()).getPixelAt(x, y);
}

} // namespace

TEST(Portrait, DrawsTheGreyPictureUntilLoggedInThenTheColouredOneInThe30PixelSquare)
{
    sonaro::test::TempFolder images;
    ASSERT_TRUE(
        sonaro::test::writeSolidPng(images.folder.getChildFile("portrait.png"), coloured, 50, 50));
    ASSERT_TRUE(
        sonaro::test::writeSolidPng(images.folder.getChildFile("portrait_grey.png"), grey, 50, 50));

    Portrait portrait(images.folder);
    portrait.setBounds(0, 0, 100, 50);
    EXPECT_FALSE(portrait.isLoggedIn());
    EXPECT_EQ(pixelAt(portrait, 34, 25), grey);

    portrait.setLoggedIn(true);
    EXPECT_TRUE(portrait.isLoggedIn());
    EXPECT_EQ(pixelAt(portrait, 20, 11), coloured);
    EXPECT_EQ(pixelAt(portrait, 47, 38), coloured);
    // Nothing outside x 19..48, y 10..39 (the menu button has x 65..84).
    for (auto [x, y] : {std::pair{18, 25}, {50, 25}, {34, 8}, {34, 41}, {95, 25}})
        EXPECT_EQ(pixelAt(portrait, x, y).getAlpha(), 0) << x << "," << y;

    portrait.setLoggedIn(false);
    EXPECT_EQ(pixelAt(portrait, 34, 25), grey);
}

TEST(Portrait, OnlyTheTopLeft50PixelsOfABiggerPictureAreShown)
{
    sonaro::test::TempFolder images;
    // 100 x 100: the top-left 50 x 50 coloured, the rest of another colour.
    juce::Image picture(juce::Image::ARGB, 100, 100, false);
    picture.clear(picture.getBounds(), juce::Colours::black);
    picture.clear({0, 0, 50, 50}, coloured);
    juce::FileOutputStream out(images.folder.getChildFile("portrait.png"));
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    // The stream is still open when the portrait loads the file, so buffered bytes have to be
    // written out first.
    out.flush();

    Portrait portrait(images.folder);
    portrait.setBounds(0, 0, 100, 50);
    portrait.setLoggedIn(true);
    EXPECT_EQ(pixelAt(portrait, 21, 12), coloured);
    // x 46 lies 27 pixels into the 30 pixel square: about column 45 of the cropped area, but about
    // column 90, which is black, if the whole picture were scaled.
    EXPECT_EQ(pixelAt(portrait, 46, 37), coloured);
}

TEST(Portrait, MissingPicturesDrawNothing)
{
    sonaro::test::TempFolder images;
    Portrait portrait(images.folder);
    portrait.setBounds(0, 0, 100, 50);
    for (bool loggedIn : {false, true})
    {
        portrait.setLoggedIn(loggedIn);
        EXPECT_EQ(pixelAt(portrait, 34, 25).getAlpha(), 0);
    }
}
