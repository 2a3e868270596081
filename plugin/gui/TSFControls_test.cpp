/*
 * Opens small editors holding one control each, then drives them with synthetic pointer events,
 * host parameter changes and a hand-moved clock. Results are read from three places: the control,
 * the parameter behind it and the pixels of the drawn picture. A control comes into being inside
 * the build callback, so each test sets that callback before openAndDraw() and uses its raw
 * pointer only afterwards. Where a change has to reach the screen, idle() runs before the picture
 * is examined.
 */
#include "gui/TSFBitmapTextControl.h"
#include "gui/TSFHorizontalSlider.h"
#include "gui/TSFMultiStateButton.h"
#include "gui/TSFRadioButton.h"
#include "gui/TSFVerticalSlider.h"
#include "gui/TimeoutTextCtrl.h"
#include "gui/testing/GuiTestEditor.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

#include <gtest/gtest.h>

using namespace Tessera;
using namespace Tessera::testing;
namespace MS = Platform::MouseState;
using Kind = Platform::PointerEvent::Kind;

namespace
{

using ShellTestParameter::gain; // -24..12 dB, automated
constexpr int mode = ShellTestParameter::mode; // 0..2

/** A 110-pixel horizontal slider on the gain (travel 100 with the 10-pixel handle). */
class SliderFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The callback has to be in place before openAndDraw(), which leads to its being run;
        // until then slider is null.
        editor->build = [this](GuiTestEditor& e)
        {
            slider = e.addControl(std::make_unique<TSFHorizontalSlider>(CRect::at(20, 40, 110, 10),
                                                                        gain, e.getBitmap(2)));
        };
        openAndDraw();
    }
    // Not owned: the unique_ptr goes to the editor, and this pointer merely lets tests query the
    // control.
    TSFHorizontalSlider* slider = nullptr;
};

} // namespace

TEST_F(SliderFixture, PixelsChangeOnlyInTheSliderAndWhereItsValueSays)
{
    const Platform::PixelImage before = image();
    effect->setParameter(gain, 1.0f); // the host moves the value to the top
    editor->idle();
    const CRect changed = changedArea(before, image());
    // A fatal check, because the edges of an empty rectangle would say nothing about where pixels
    // changed.
    ASSERT_FALSE(changed.empty());
    // The slider spans x 20 to 130 and y 40 to 50, with right and bottom exclusive, so these four
    // bounds together confine the change to its own rectangle.
    EXPECT_GE(changed.left, 20);
    EXPECT_LE(changed.right, 130);
    EXPECT_GE(changed.top, 40);
    EXPECT_LE(changed.bottom, 50);
    // The handle now covers the last ten pixels; the panel shows where it was.
    EXPECT_EQ(image().at(125, 45), 0xFFFF0000u);
    EXPECT_EQ(image().at(20 + 50, 45), 0xFF808080u);
}

TEST_F(SliderFixture, DraggedPastEitherEndStaysAtTheEndInFineModeToo)
{
    // The distances are far beyond the travel on purpose. A coarse drag needs 100 pixels for the
    // full range and a fine one 500, so from x = 75 even the Alt drag to -5000 asks for about -10
    // and must be held at 0.
    const struct
    {
        int x;
        unsigned modifiers;
        float expected;
    } cases[] = {{-500, 0, 0.0f}, {900, 0, 1.0f}, {-5000, MS::alt, 0.0f}, {9000, MS::alt, 1.0f}};
    for (const auto& c : cases)
    {
        // Each case starts from the value the previous one left, so the expected ends alternate
        // and every drag has to cross the whole range.
        pointer(Kind::press, 75, 45, MS::left | c.modifiers);
        pointer(Kind::move, c.x, 45, MS::left | c.modifiers);
        pointer(Kind::release, c.x, 45, c.modifiers);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected) << c.x;
        // The parameter is checked as well as the control, so a limit applied only to the drawn
        // handle would not pass.
        EXPECT_FLOAT_EQ(parameter(gain)->getNormalized(), c.expected) << c.x;
    }
}

TEST_F(SliderFixture, AltMovesFiveTimesFinerFromWhereTheValueWasWithoutAJump)
{
    // The slider starts at x = 20 and the handle is 10 wide, so centring it under x = 75 puts its
    // left edge 50 pixels along: 50 / 100 = 0.5.
    pointer(Kind::press, 75, 45, MS::left); // centre under the pointer: 0.5
    ASSERT_FLOAT_EQ(slider->getValue(), 0.5f);
    // The pointer stays still while Alt changes, so any difference in value could come only from
    // the switch of mode.
    pointer(Kind::move, 75, 45, MS::left | MS::alt); // Alt pressed: no jump
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    pointer(Kind::move, 125, 45, MS::left | MS::alt); // 50 px = 50 / (100 * 5)
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-6);
    pointer(Kind::move, 125, 45, MS::left); // Alt released: re-based, no jump
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-6);
    // Continues from 0.6, not from the pointer's absolute place: 0.6 - 50 / 100 = 0.1. An absolute
    // reading of x = 75 would give 0.5 again.
    pointer(Kind::move, 75, 45, MS::left); // coarse again, still relative: -50 px
    EXPECT_NEAR(slider->getValue(), 0.1f, 1e-6);
    pointer(Kind::release, 75, 45, 0);
}

TEST_F(GuiFixture, BitmapFontLeavesOutMissingCharactersWithoutAGap)
{
    struct Text : TSFControl::DisplayFunction
    {
        // The "x" is absent from the font's character list "01", so only two of the three
        // characters have a glyph to draw.
        std::string format(float) const override { return "0x1"; }
        bool parse(const std::string&, float&) const override { return false; }
    } text;
    TSFBitmapTextControl* readout = nullptr;
    editor->build = [&](GuiTestEditor& e)
    {
        readout = e.addControl(std::make_unique<TSFBitmapTextControl>(
            CRect::at(10, 10, 18, 11), gain, nullptr, TSFTextControl::glyphsSideBySide,
            e.getBitmap(4), "01", 3, 1));
        readout->setDisplayFunction(&text);
    };
    openAndDraw();
    // Three characters of 5 + 1 fit in 18: no centring offset across, 2 down.
    EXPECT_EQ(image().at(10, 12), 0xFFFFFF00u); // "0"
    EXPECT_EQ(image().at(15, 12), 0xFF808080u); // spacing
    EXPECT_EQ(image().at(16, 12), 0xFF00FFFFu); // "1" right after it: no gap for "x"
    // With 6 pixels per cell, a third cell would start at 10 + 2 * 6 = 22. Panel grey here shows
    // that the skipped character has not left a cell at the end either.
    EXPECT_EQ(image().at(22, 12), 0xFF808080u);
}

TEST_F(GuiFixture, TimeoutReadoutShowsAfterAChangeAndDisappearsWhenItsTimeHasPassed)
{
    TimeoutTextCtrl* readout = nullptr;
    editor->build = [&](GuiTestEditor& e)
    {
        readout = e.addControl(std::make_unique<TimeoutTextCtrl>(
            CRect::at(10, 10, 60, 14), gain, e.getBitmap(1), TSFTextControl::fullBackground, 3000));
    };
    openAndDraw();
    EXPECT_TRUE(readout->isShowing());
    // Moving the clock by hand tests the limit to the millisecond: still shown at 2999, gone at
    // 3000. The idle() call after each step is what lets the control notice the time.
    editor->clockMs += 2999;
    editor->idle();
    EXPECT_TRUE(readout->isShowing());
    const Platform::PixelImage shown = image();
    editor->clockMs += 1;
    editor->idle();
    EXPECT_FALSE(readout->isShowing());
    EXPECT_FALSE(changedArea(shown, image()).empty()); // the text went
    // Comparing with a plain grey panel proves that the background was restored completely, not
    // just that something changed. Equal pictures give an empty CRect.
    EXPECT_EQ(changedArea(Platform::PixelImage(200, 100, 0xFF808080), image()), CRect{});
    effect->setParameter(gain, 0.25f); // a new value shows it again
    editor->idle();
    EXPECT_TRUE(readout->isShowing());
}

TEST_F(GuiFixture, MultiStateButtonStepsToTheMinimumAfterItsMaximumOnlyOnReleaseInside)
{
    TSFMultiStateButton* button = nullptr;
    editor->build = [&](GuiTestEditor& e)
    {
        button = e.addControl(std::make_unique<TSFMultiStateButton>(CRect::at(50, 50, 20, 10), mode,
                                                                    e.getBitmap(3), 3));
    };
    openAndDraw();
    // Starts at the maximum so that one completed click has to wrap round.
    parameter(mode)->setPlainAndGet(2);
    pointer(Kind::press, 55, 55, MS::left);
    // The button covers x 50 to 70 and y 50 to 60, so a release at (90, 90) abandons the click and
    // the value stays 2.
    pointer(Kind::release, 90, 90, 0); // outside: nothing changes
    EXPECT_EQ(parameter(mode)->getPlainRounded(), 2);
    pointer(Kind::press, 55, 55, MS::left, 9000);
    pointer(Kind::release, 55, 55, 0, 9001);
    // Three states number 0 to 2; the step after 2 goes to the minimum.
    EXPECT_EQ(parameter(mode)->getPlainRounded(), 0);
    editor->idle();
    EXPECT_EQ(image().at(55, 55), 0xFF0000FFu); // frame 0
    (void)button;
}

TEST_F(GuiFixture, RadioButtonModesSetTheParameterAsTheirTableSays)
{
    // Each row gives the plain value before the click, while the button is held and after release.
    // The mode parameter ends at 2, which is why a toggle reaches 2 and why the bit result 3 is
    // limited to 2.
    const struct
    {
        TSFRadioButton::Mode mode;
        int ownValue;
        int before;
        int afterPress;
        int afterRelease;
    } cases[] = {
        {TSFRadioButton::toggle, 0, 0, 2, 2}, // 0 -> value 1.0 = plain 2
        {TSFRadioButton::toggle, 0, 2, 0, 0},
        {TSFRadioButton::momentary, 0, 0, 0, 0}, // pressed shows on, release reports 0
        {TSFRadioButton::choice, 1, 2, 1, 1},
        {TSFRadioButton::bit, 2, 1, 2, 2}, // 1 lacks bit 2 -> 1|2 = 3, clamped to 2
        {TSFRadioButton::bit, 2, 2, 0, 0}, // all bits present -> cleared
    };
    for (const auto& c : cases)
    {
        TSFRadioButton* button = nullptr;
        editor->build = [&](GuiTestEditor& e)
        {
            button = e.addControl(std::make_unique<TSFRadioButton>(
                CRect::at(100, 60, 40, 10), mode, e.getBitmap(5), c.mode, c.ownValue));
        };
        // Closing first makes openAndDraw() build a new button for this row, and the starting
        // value is set before that button exists.
        editor->close();
        parameter(mode)->setPlainAndGet(c.before);
        openAndDraw();
        pointer(Kind::press, 110, 65, MS::left, 20000);
        EXPECT_EQ(parameter(mode)->getPlainRounded(), c.afterPress)
            << int(c.mode) << " " << c.before;
        // In this mode the parameter reads 0 both before and during the press, so only the button
        // itself can show that it is held.
        if (c.mode == TSFRadioButton::momentary)
        {
            EXPECT_TRUE(button->isOn());
        }
        pointer(Kind::release, 110, 65, 0, 20001);
        EXPECT_EQ(parameter(mode)->getPlainRounded(), c.afterRelease)
            << int(c.mode) << " " << c.before;
        editor->idle();
        // The expected colour follows the button's own state, white for on and black for off,
        // which ties the drawn frame to isOn() after release.
        EXPECT_EQ(image().at(110, 65), button->isOn() ? 0xFFFFFFFFu : 0xFF000000u);
    }
}
