/*
 * Drives the menus through a real slider and scripted dialogs: a test picks the answer first, then
 * the menu updates, is recorded and runs the chosen listener. The recorded entries are therefore
 * the state before the choice took effect, and a second, dismissed showing is needed to see the
 * result.
 */
#include "gui/TSFHorizontalSlider.h"
#include "gui/TSFPopupButtonItem.h"
#include "gui/TSFResetAllCommandListener.h"
#include "gui/testing/GuiTestEditor.h"
#include "params/TSFParameterBase.h"
#include "params/TSFStdParameter.h"
#include "shell/TSFVstPreset.h"

#include <gtest/gtest.h>

using namespace Tessera;
using namespace Tessera::testing;

namespace
{

using ShellTestParameter::gain;     // -24..12 dB, automated
constexpr int smooth = ShellTestParameter::smooth; // 0..1, "%4.2f"
constexpr int far = 6;                             // added below: 2..9, no 0 in range

/** A slider on the gain owns the menus; a parameter whose range lies above 0 is added. */
class MenuFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The parameter is added and the build callback set before the editor opens, as opening
        // runs the callback that fills in owner.
        effect->getCurrentPreset()->addParameter(std::make_unique<TSFStdParameter<float>>(
            far, 5.0f, 2.0f, 9.0f, "Far", nullptr, "%3.1f", "%f", 0));
        editor->build = [this](GuiTestEditor& e)
        {
            owner = e.addControl(std::make_unique<TSFHorizontalSlider>(CRect::at(0, 0, 110, 10),
                                                                       gain, e.getBitmap(2)));
        };
        openAndDraw();
        // Forgets what opening reported, so a test sees only the automation its own choices cause.
        ShellTestHost::state().automated.clear();
    }
    /** Shows the menu answering the item at position; the entries shown. */
    std::vector<Platform::PopupMenuEntry> choose(TSFPopupButtonItem& menu, int position)
    {
        // Position counts the menu's direct children from 0, so a display line is 0 and the first
        // value is 1. A negative position answers 0, the dismissed menu, which still updates the
        // labels but selects nothing.
        editor->dialogs->menuAnswer =
            position >= 0 ? menu.getChildren()[std::size_t(position)]->getId() : 0;
        menu.show(*editor->dialogs, owner, {0, 0});
        return editor->dialogs->menus.back();
    }
    TSFHorizontalSlider* owner = nullptr;
};

} // namespace

TEST_F(MenuFixture, OnOffMenuShowsTheStateAndSwitchesTheParameter)
{
    TSFPopupButtonItem menu;
    // Index -1 resolves to the gain, the owner slider's own parameter, which is why the automation
    // is expected under that index.
    menu.addOnOff(-1);
    parameter(gain)->setNormalized(0.2f);
    const auto shown = choose(menu, 2); // " ON"
    ASSERT_EQ(shown.size(), 3u);
    // Still OFF although " ON" was chosen, because 0.2 was the value when the entries were taken.
    EXPECT_EQ(shown[0].label, "Gain = OFF");
    EXPECT_TRUE(shown[1].checked);
    EXPECT_FALSE(shown[2].checked);
    EXPECT_FLOAT_EQ(parameter(gain)->getNormalized(), 1.0f);
    ASSERT_FALSE(ShellTestHost::state().automated.empty());
    EXPECT_EQ(ShellTestHost::state().automated.back().index, gain);
    EXPECT_EQ(choose(menu, -1)[0].label, "Gain = ON ");
}

TEST_F(MenuFixture, ValueListChecksOnlyValuesWithAtMostTwoDecimals)
{
    TSFPopupButtonItem menu;
    // Children are the display line at 0, then 0.125, 0.5 and 1.0 at 1 to 3.
    menu.addValueList(smooth, {0.125f, 0.5f, 1.0f});
    parameter(smooth)->setPlainAndGet(0.5);
    auto shown = choose(menu, -1);
    EXPECT_EQ(shown[0].label, "Smooth = 0.50");
    EXPECT_EQ(shown[2].label, " 0.50");
    EXPECT_FALSE(shown[1].checked);
    EXPECT_TRUE(shown[2].checked);
    shown = choose(menu, 1); // 0.125
    EXPECT_DOUBLE_EQ(parameter(smooth)->getPlain(), 0.125);
    shown = choose(menu, -1);
    EXPECT_FALSE(shown[1].checked); // 0.125 rounds to 0.13: never checked
}

TEST_F(MenuFixture, ResetValueGoesToTheNearerEndWhenZeroIsOutsideTheRange)
{
    TSFPopupButtonItem menu;
    menu.addEdit(far);
    ASSERT_EQ(menu.getChildren().size(), 3u);
    EXPECT_EQ(menu.getChildren()[1]->getLabel(), "-");
    choose(menu, 2); // "Reset value"
    // Zero lies below 2..9, so the reset is held at 2.
    EXPECT_DOUBLE_EQ(parameter(far)->getPlain(), 2.0);
    // A comma is read as the decimal separator, giving 7.5.
    editor->dialogs->typedText = "7,5";
    choose(menu, 0);                                      // "Enter value..."
    EXPECT_EQ(editor->dialogs->textsShown.back(), "2.0"); // the display text before
    EXPECT_DOUBLE_EQ(parameter(far)->getPlain(), 7.5);
    editor->dialogs->typedText = "far";
    choose(menu, 0);
    EXPECT_DOUBLE_EQ(parameter(far)->getPlain(), 7.5); // unreadable: unchanged
}

TEST_F(MenuFixture, ChoicesCheckTheRoundedValueAndAListenerWithoutOwnerFails)
{
    TSFPopupButtonItem menu;
    menu.addChoices(ShellTestParameter::mode, {"Soft", "Mid", "Hard"}, {0, 1, 2});
    parameter(ShellTestParameter::mode)->setPlainAndGet(1);
    const auto shown = choose(menu, 2);
    // Entry 1 is checked for the value 1 set above; the choice of entry 2 shows only in the
    // parameter.
    EXPECT_TRUE(shown[1].checked);
    EXPECT_EQ(parameter(ShellTestParameter::mode)->getPlainRounded(), 2);
    // This listener belongs to no menu, so select is called directly.
    TSFResetAllCommandListener resetAll({gain, far});
    EXPECT_THROW(resetAll.select(nullptr, nullptr), CommonResult);
    resetAll.select(owner, nullptr);
    EXPECT_NEAR(parameter(gain)->getPlain(), 0.0, 1e-5); // through the host's float
    EXPECT_DOUBLE_EQ(parameter(far)->getPlain(), 2.0);
}
