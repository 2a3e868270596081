/*
 * Tests that controls, parameters and the host stay in step when the pointer, a program change or
 * typed text alters a value. ConnectionFixture puts three sliders on two parameters, while the
 * double-click test builds its own editor with one text control. Tests move time forward
 * themselves: pointer events carry explicit times, and idle or refresh is called where a change
 * has to reach other controls.
 */
#include "gui/TSFHorizontalSlider.h"
#include "gui/TSFTextControl.h"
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

using ShellTestParameter::gain;   // automated, -24..12 dB, "%+2.1f"
constexpr int width = ShellTestParameter::width; // internal: not automated, 0..2

/** Two sliders on the gain (one connection), one on the width. */
class ConnectionFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because editor is used right after it. The build function is
        // set before openAndDraw so that the sliders exist when a test starts. The host's record
        // is cleared last, so nothing reported while opening is counted.
        GuiFixture::SetUp();
        editor->build = [this](GuiTestEditor& e)
        {
            first = e.addControl(std::make_unique<TSFHorizontalSlider>(CRect::at(0, 0, 110, 10),
                                                                       gain, e.getBitmap(2)));
            second = e.addControl(std::make_unique<TSFHorizontalSlider>(CRect::at(0, 20, 110, 10),
                                                                        gain, e.getBitmap(2)));
            other = e.addControl(std::make_unique<TSFHorizontalSlider>(CRect::at(0, 40, 110, 10),
                                                                       width, e.getBitmap(2)));
        };
        openAndDraw();
        ShellTestHost::state().automated.clear();
    }
    // Plain pointers to controls handed over to the editor. They are assigned inside build, so a
    // rebuild after a program change renews them.
    TSFHorizontalSlider* first = nullptr;
    TSFHorizontalSlider* second = nullptr;
    TSFHorizontalSlider* other = nullptr;
};

} // namespace

TEST_F(ConnectionFixture, ControlsWithTheSameTagShareAConnectionAndFollowEachOther)
{
    // Three sliders but two parameter indexes, hence two connections.
    EXPECT_EQ(editor->getConnections().size(), 2u);
    // 85 gives 0.8 here and 25 gives 0.2 in the next test, so 100 pixels cover the range, starting
    // at x 5.
    pointer(Kind::press, 85, 5, MS::left); // first to 0.8
    pointer(Kind::release, 85, 5, 0);
    EXPECT_FLOAT_EQ(parameter(gain)->getNormalized(), 0.8f);
    editor->idle();
    EXPECT_FLOAT_EQ(second->getValue(), 0.8f);
}

TEST_F(ConnectionFixture, OnlyAutomatedParametersAreReportedToTheHost)
{
    pointer(Kind::press, 85, 5, MS::left);
    pointer(Kind::release, 85, 5, 0);
    // A y of 45 falls on the third slider, which spans 40 to 50.
    pointer(Kind::press, 25, 45, MS::left, 7000);
    pointer(Kind::release, 25, 45, 0, 7001);
    EXPECT_FLOAT_EQ(parameter(width)->getNormalized(), 0.2f);
    // Both parameters have changed by now, but only the gain is recorded, and once: its release at
    // the same place adds no second report.
    ASSERT_EQ(ShellTestHost::state().automated.size(), 1u);
    EXPECT_EQ(ShellTestHost::state().automated[0].index, gain);
    EXPECT_FLOAT_EQ(ShellTestHost::state().automated[0].value, 0.8f);
}

TEST_F(ConnectionFixture, AParameterSetTwiceIsRefreshedOnTwoPasses)
{
    TSFParameterBase* p = parameter(gain);
    // Works off any marks left from opening, so the count below comes from the two sets alone.
    while (editor->refresh(gain) != 0)
    {
    }
    ASSERT_EQ(p->getModified(), 0);
    p->setNormalized(0.3f);
    p->setNormalized(0.4f);
    EXPECT_EQ(p->getModified(), 2);
    // The first pass already delivers the latest value, 0.4, and lowers the mark from 2 to 1. The
    // second pass lowers it to 0.
    EXPECT_EQ(editor->refresh(gain), 1); // still marked after the first pass
    EXPECT_FLOAT_EQ(first->getValue(), 0.4f);
    EXPECT_EQ(editor->refresh(gain), 0);
    EXPECT_EQ(editor->refresh(gain), 0); // nothing left: controls untouched
    p->setNormalized(0.1f);
    EXPECT_EQ(editor->refresh(TSFParaConnectionList::allParameters), -1);
}

TEST_F(ConnectionFixture, CtrlShiftClickAfterAProgramChangeRestoresTheProgramsValue)
{
    effect->setProgram(1); // "Loud"
    // Must run before the clicks, since the sliders clicked below are the rebuilt ones, with the
    // new program's values as defaults.
    editor->idle();        // rebuilt; defaults stored
    const float stored = parameter(gain)->getNormalized();
    ASSERT_NE(stored, 0.5f);
    pointer(Kind::press, 20, 5, MS::left);
    pointer(Kind::release, 20, 5, 0);
    // Shows that the plain click really moved the parameter; otherwise the last check would pass
    // without any restoring.
    ASSERT_NE(parameter(gain)->getNormalized(), stored);
    // A plain click at x 90 would set 0.85, so reaching the stored value depends on the modifier
    // keys.
    pointer(Kind::press, 90, 5, MS::left | MS::shift | MS::control, 8000);
    pointer(Kind::release, 90, 5, 0, 8001);
    EXPECT_FLOAT_EQ(parameter(gain)->getNormalized(), stored);
}

TEST_F(GuiFixture, DoubleClickTypesAValueAndADecimalCommaIsRead)
{
    TSFTextControl* readout = nullptr;
    editor->build = [&](GuiTestEditor& e)
    {
        readout = e.addControl(
            std::make_unique<TSFTextControl>(CRect::at(10, 10, 60, 14), gain, nullptr, 0));
    };
    openAndDraw();
    editor->dialogs->typedText = "1,5";
    const struct
    {
        int x2;
        unsigned long t2;
        bool opens;
    } cases[] = {{21, 1050, false}, // one pixel apart
                 {20, 1001, false}, // less than 2 ms apart
                 {20, 1399, true}};
    // Moving on by 10000 for each case keeps its clicks far from the previous pair. The first
    // press is at base + 1000, so the second follows after 50, 1 or 399 ms.
    unsigned long base = 10000;
    for (const auto& c : cases)
    {
        base += 10000;
        // Emptied for each case, so the size tells whether this pair opened the dialog. The last
        // case opens it, which leaves the single entry checked after the loop.
        editor->dialogs->textsShown.clear();
        pointer(Kind::press, 20, 15, MS::left, base + 1000);
        pointer(Kind::release, 20, 15, 0, base + 1000);
        pointer(Kind::press, c.x2, 15, MS::left, base + c.t2);
        pointer(Kind::release, c.x2, 15, 0, base + c.t2);
        EXPECT_EQ(editor->dialogs->textsShown.size(), c.opens ? 1u : 0u) << c.x2 << " " << c.t2;
    }
    ASSERT_EQ(editor->dialogs->textsShown.size(), 1u);
    EXPECT_EQ(editor->dialogs->columns[0], 7);           // "888.888"
    EXPECT_NEAR(parameter(gain)->getPlain(), 1.5, 1e-5); // through the host's normalised float
    EXPECT_FLOAT_EQ(readout->getValue(), parameter(gain)->getNormalized());

    editor->dialogs->typedText = "loud"; // unreadable: unchanged
    // Two presses 100 ms apart at the same place make a double click, so the text is offered and
    // the parameter has to keep its 1.5.
    pointer(Kind::press, 30, 15, MS::left, 50000);
    pointer(Kind::release, 30, 15, 0, 50000);
    pointer(Kind::press, 30, 15, MS::left, 50100);
    pointer(Kind::release, 30, 15, 0, 50100);
    EXPECT_NEAR(parameter(gain)->getPlain(), 1.5, 1e-5); // through the host's normalised float
}
