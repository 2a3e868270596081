/*
 * Drives an offscreen test editor both through host opcodes and by direct calls. The fixture gives
 * the editor a single slider through its build callback, so a test can follow one value from
 * pointer event to control. The tests then watch build counts, connections, the frame pointer and
 * the effect's editor-open flag across opening, program changes and closing.
 */
#include "gui/TSFHorizontalSlider.h"
#include "gui/testing/GuiTestEditor.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tessera;
using namespace Tessera::testing;
namespace MS = Platform::MouseState;
using Kind = Platform::PointerEvent::Kind;

namespace
{

class EditorFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the editor that receives the callback.
        GuiFixture::SetUp();
        // The callback runs again on a rebuild, so slider is reassigned then and a copy taken
        // earlier would point to a destroyed view.
        editor->build = [this](GuiTestEditor& e)
        {
            // The 110 pixel width less the 10 pixel handle leaves 100 pixels of travel, so one
            // pixel is 0.01 of the range.
            slider = e.addControl(std::make_unique<TSFHorizontalSlider>(
                CRect::at(0, 0, 110, 10), ShellTestParameter::gain, e.getBitmap(2)));
        };
    }
    TSFHorizontalSlider* slider = nullptr;
};

} // namespace

TEST_F(EditorFixture, SizeComesFromTheBackgroundAndTheEffectKnowsItHasAnEditor)
{
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 200);
    EXPECT_EQ(rect->bottom - rect->top, 100);
}

TEST_F(EditorFixture, CloseWithoutOpenAndRepeatedOpenAndCloseLeaveNothingBehind)
{
    // Close and idle arrive before any open, when there is no frame yet.
    dispatch(effEditClose);
    dispatch(effEditIdle);
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(editor->openOffscreen());
        EXPECT_TRUE(effect->hasStateFlags(TSFAudioEffectX::stateEditorOpen));
        EXPECT_EQ(editor->getConnections().size(), 1u);
        dispatch(effEditIdle);
        dispatch(effEditClose);
        EXPECT_FALSE(effect->hasStateFlags(TSFAudioEffectX::stateEditorOpen));
        EXPECT_EQ(editor->getFrame(), nullptr);
        EXPECT_TRUE(editor->getConnections().empty());
    }
    EXPECT_EQ(editor->builds, 20);
    dispatch(effEditClose);
}

TEST_F(EditorFixture, HundredsOfProgramChangesRebuildTheViewsOnceAtTheNextIdle)
{
    openAndDraw();
    for (int i = 0; i < 300; ++i)
        effect->setProgram(i % ShellTestParameter::programCount);
    effect->setProgram(2);
    // The program changes alone build nothing; the count is still the one from opening.
    EXPECT_EQ(editor->builds, 1);
    editor->idle();
    EXPECT_EQ(editor->builds, 2);
    editor->idle();
    EXPECT_EQ(editor->builds, 2);
    EXPECT_FLOAT_EQ(slider->getValue(), parameter(ShellTestParameter::gain)->getNormalized());
}

TEST_F(EditorFixture, SupportGestureOpensTheMenuOnlyWhenAllowedElseTheClickIsOrdinary)
{
    openAndDraw();
    const unsigned gesture = MS::left | MS::shift | MS::control | MS::alt;
    pointer(Kind::press, 80, 5, gesture);
    pointer(Kind::release, 80, 5, MS::shift | MS::control | MS::alt);
    EXPECT_EQ(editor->supportMenus, 0);
    // (80 - 5) / 100 = 0.75: half the handle is taken off the pointer position before dividing by
    // the travel.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f); // the slider took the click
    editor->supportMenuAllowed = true;
    pointer(Kind::press, 30, 5, gesture, 9000);
    pointer(Kind::release, 30, 5, 0, 9001);
    EXPECT_EQ(editor->supportMenus, 1);
    // A press at 30 that reached the slider would have set 0.25, so the unchanged value shows that
    // the menu consumed it.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
}

TEST_F(EditorFixture, AHostWindowThatCannotBeUsedMakesOpenFailCleanly)
{
    // No such window (or no display at all): the open fails, nothing stays open.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t(0x7FFFFF01))), 0);
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_FALSE(effect->hasStateFlags(TSFAudioEffectX::stateEditorOpen));
    dispatch(effEditIdle);
    dispatch(effEditClose);
}
