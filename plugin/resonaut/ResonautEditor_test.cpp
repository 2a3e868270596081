/*
 * Drives the real editor of a ResonautPlugin without a visible window. The fixture opens it
 * offscreen, feeds pointer events to its frame and reads the outcome back from the current preset,
 * the controls, the fake dialogs and the automation calls caught by the host callback. Clicks use
 * fixed panel coordinates, so the layout table in the first test is the key to the numbers in the
 * later ones. Controls and the filter display catch up with the parameters when the editor idles,
 * so a test must idle between a change and such a read.
 */
#include "resonaut/ResonautEditor.h"

#include "gui/CControl.h"
#include "gui/CFrame.h"
#include "gui/testing/FakeEditorDialogs.h"
#include "params/TSFParameterBase.h"
#include "platform/gui/NativeWindow.h"
#include "registry/QLRegistry.h"
#include "resonaut/OscMeter.h"
#include "resonaut/ResonautBitmaps.h"
#include "resonaut/ResonautParameterIndex.h"
#include "resonaut/ResonautPlugin.h"
#include "shell/TSFVstPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace Tessera;
namespace P = ResonautParameterIndex;
namespace MS = Platform::MouseState;
using Kind = Platform::PointerEvent::Kind;

namespace
{

struct Automation
{
    int index;
    float value;
};
// Kept at file level because the host callback is a plain function that cannot reach the fixture.
// It outlives a test, so SetUp empties it.
std::vector<Automation> automated;

// Plays the host's side of the VST 2 interface. The value of an automation call arrives in opt,
// the last argument; opcodes not handled here get 0.
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return 44100;
    if (opcode == audioMasterAutomate)
        automated.push_back({index, opt});
    return 0;
}

// Holds the plugin and a raw pointer to its editor, which is fetched from the plugin and not
// deleted here. A failed ASSERT in SetUp keeps the test body from running, so the tests can use
// editor without a null check.
class ResonautEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        automated.clear();
        plugin = std::make_unique<ResonautPlugin>(&hostCallback);
        plugin->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
        ASSERT_EQ(plugin->initialise(), 0);
        editor = dynamic_cast<ResonautEditor*>(plugin->getTSFEditor());
        ASSERT_NE(editor, nullptr);
        // The fake goes in before the editor opens, so menus are recorded and answered by the test
        // and do not wait for a user.
        editor->setDialogs(dialogs);
        ASSERT_TRUE(editor->openOffscreen());
        editor->idle();
    }
    // Hands one event to the frame in editor coordinates and does not idle, so a caller that reads
    // a control afterwards must idle first. The state argument carries the buttons and modifier
    // keys held, 0 on release.
    void pointer(Kind kind, int x, int y, unsigned state, unsigned long time)
    {
        Platform::PointerEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.state = state;
        e.time = time;
        editor->getFrame()->dispatchPointer(e);
    }
    // A full press and release followed by an idle. With the clock starting at 100000, the first
    // click presses at 101000 and releases at 101050, and the second presses at 102000.
    void click(int x, int y)
    {
        time += 1000; // never a double-click
        pointer(Kind::press, x, y, MS::left, time);
        pointer(Kind::release, x, y, 0, time + 50);
        editor->idle();
    }
    // Asks for the current preset on each call, so after a program change it reads the new
    // program.
    float normalised(int index) const { return plugin->getCurrentPreset()->getNormalized(index); }
    // Takes the one-based number of the layout table. This matches the creation order up to 23;
    // number 24 is the display and has no control, so number 25 sits at index 23.
    CControl* control(int number) const { return editor->getControls()[std::size_t(number - 1)]; }

    std::unique_ptr<ResonautPlugin> plugin;
    ResonautEditor* editor = nullptr;
    std::shared_ptr<Tessera::testing::FakeEditorDialogs> dialogs =
        std::make_shared<Tessera::testing::FakeEditorDialogs>();
    unsigned long time = 100000;
};

} // namespace

TEST_F(ResonautEditorTest, EveryControlSitsAtItsPlaceOnItsParameter)
{
    // Number in the layout table (the display, number 24, is not a control), left, top, tag.
    const int table[][4] = {
        {1, 29, 290, 28},   {2, 89, 290, 29},   {3, 134, 290, 30},  {4, 179, 290, 31},
        {5, 258, 284, 13},  {6, 332, 39, 2},    {7, 195, 32, 12},   {8, 265, 32, 14},
        {9, 34, 197, 7},    {10, 138, 198, 9},  {11, 262, 310, 0},  {12, 262, 331, 0},
        {13, 301, 310, 1},  {14, 301, 331, 1},  {15, 259, 256, 25}, {16, 294, 256, 26},
        {17, 70, 20, 27},   {18, 35, 44, 11},   {19, 419, 44, 4},   {20, 168, 44, 10},
        {21, 552, 44, 3},   {22, 35, 147, 11},  {23, 419, 147, 4},  {25, 414, 199, 15},
        {26, 478, 199, 16}, {27, 542, 199, 17}, {28, 411, 287, 15}, {29, 475, 287, 16},
        {30, 539, 287, 17}, {31, 96, 201, 5},   {32, 264, 358, 0},  {33, 303, 358, 1},
        {34, 104, 237, 6},  {35, 29, 315, 24},  {36, 334, 315, 24}, {37, 166, 382, 32}};
    // Numbers 1 to 37 without 24 make 36 controls. The check comes first and is fatal because the
    // loop indexes both lists together.
    ASSERT_EQ(editor->getControls().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i)
    {
        const CControl* c = editor->getControls()[i];
        EXPECT_EQ(c->getViewSize().left, table[i][1]) << "control " << table[i][0];
        EXPECT_EQ(c->getViewSize().top, table[i][2]) << "control " << table[i][0];
        EXPECT_EQ(c->getTag(), table[i][3]) << "control " << table[i][0];
    }
    EXPECT_EQ(editor->getOscMeter()->displayRect(), (CRect{229, 105, 355, 231}));
    ERect* rect = nullptr;
    // The host's own way to learn the panel size: the plugin stores the address of its rectangle
    // in rect.
    plugin->dispatcher(effEditGetRect, 0, 0, &rect, 0);
    EXPECT_EQ(rect->right, 587);
    EXPECT_EQ(rect->bottom, 397);
}

TEST_F(ResonautEditorTest, BitmapsHaveTheSizesOfTheLayout)
{
    const int sizes[][3] = {
        {1000, 587, 397}, {1010, 18, 25},  {1011, 18, 25},  {1012, 18, 25},  {1020, 133, 103},
        {1025, 15, 15},   {1100, 80, 7},   {1300, 12, 228}, {2000, 16, 16},  {2001, 16, 16},
        {2050, 40, 30},   {2051, 40, 15},  {2052, 40, 15},  {2053, 40, 15},  {2101, 40, 15},
        {2200, 12, 80},   {2201, 12, 120}, {2202, 37, 63},  {3000, 76, 21},  {3001, 54, 6975},
        {3002, 55, 7065}, {4000, 226, 30}, {4001, 226, 30}, {4002, 226, 30}, {4003, 226, 30},
        {5000, 25, 40},   {5001, 25, 40},  {5010, 25, 40},  {5011, 25, 40},  {5100, 25, 40},
        {5101, 25, 40},   {5110, 25, 40},  {5111, 25, 40}};
    for (const auto& s : sizes)
    {
        const Platform::PixelImage image = ResonautBitmaps::paint(s[0]);
        EXPECT_EQ(image.width(), s[1]) << s[0];
        EXPECT_EQ(image.height(), s[2]) << s[0];
    }
    // A number without a bitmap gives an empty image, not an error.
    EXPECT_TRUE(ResonautBitmaps::paint(999).empty());
}

TEST_F(ResonautEditorTest, DraggingTheFilterPadChangesCutOffAndResonanceAndTellsTheHost)
{
    // Drops whatever was sent during SetUp, so the flags below can be set by this drag alone.
    automated.clear();
    // The pad's top left corner is at 35, 44 (control 18). The drag runs from 42, 140 to 161, 51,
    // that is 119 pixels right and 89 up: right raises the cut-off, up raises the resonance.
    pointer(Kind::press, 35 + 7, 44 + 96, MS::left, 5000); // handle centre at the bottom left
    pointer(Kind::move, 35 + 126, 44 + 7, MS::left, 5010); // top right
    pointer(Kind::move, 9000, -9000, MS::left, 5020);      // far outside: held at the corner
    pointer(Kind::release, 9000, -9000, 0, 5030);
    const TSFVstPreset* program = plugin->getCurrentPreset();
    EXPECT_NEAR(program->getPlain(P::cutOff), program->getMax(P::cutOff), 1.0);
    EXPECT_NEAR(program->getPlain(P::resonance), program->getMax(P::resonance), 1e-3);
    // A drag may send many calls in either order, so the loop only asks whether both indices
    // appeared at least once.
    bool cutoffTold = false, resonanceTold = false;
    for (const Automation& a : automated)
    {
        cutoffTold |= a.index == P::cutOff;
        resonanceTold |= a.index == P::resonance;
    }
    EXPECT_TRUE(cutoffTold);
    EXPECT_TRUE(resonanceTold);
    editor->idle();
    // The cut-off slider (control 22) follows at the next idle.
    EXPECT_FLOAT_EQ(control(22)->getValue(), normalised(P::cutOff));
}

TEST_F(ResonautEditorTest, StoreThenAKeepsTheSettingsAndALaterARecallsThem)
{
    // The points clicked below lie in control 4 (store, from 179, 290), control 2 (A, from 89,
    // 290) and control 3 (B, from 134, 290).
    plugin->setParameter(P::drive, 0.25f);
    click(185, 293); // store
    EXPECT_TRUE(editor->isStoreMode());
    click(95, 293); // A: stores
    EXPECT_FALSE(editor->isStoreMode());
    EXPECT_FLOAT_EQ(control(4)->getValue(), 0.0f);
    plugin->setParameter(P::drive, 0.75f);
    click(95, 293); // A: recalls
    EXPECT_FLOAT_EQ(normalised(P::drive), 0.25f);
    click(140, 293); // B still holds the program from the first opening
    EXPECT_FLOAT_EQ(normalised(P::drive), 0.0f);
}

TEST_F(ResonautEditorTest, MovingAnyOtherControlInStoreModeEndsStoreMode)
{
    click(185, 293);
    ASSERT_TRUE(editor->isStoreMode());
    click(100, 150); // the cut-off slider
    EXPECT_FALSE(editor->isStoreMode());
    EXPECT_FLOAT_EQ(control(4)->getValue(), 0.0f);
    // Parameter 31 is the store button's tag, so the parameter has to fall back together with the
    // control.
    EXPECT_FLOAT_EQ(normalised(31), 0.0f);
}

TEST_F(ResonautEditorTest, ShapeSwitchHasFourPositionsAndSlopeSwitchThree)
{
    std::vector<int> shapes, slopes;
    // Twenty clicks, 3 pixels apart, walk down the switch. A position is noted when it differs
    // from the last one, so the expected list proves that the four come in rising order with no
    // step back.
    for (int y = 197; y <= 197 + 57; y += 3)
    {
        click(40, y);
        const int s = plugin->getCurrentPreset()->getPlainRounded(P::lfoShape);
        if (shapes.empty() || shapes.back() != s)
            shapes.push_back(s);
    }
    for (int y = 32; y <= 72; y += 2)
    {
        click(200, y);
        const int s = plugin->getCurrentPreset()->getPlainRounded(P::slope);
        if (slopes.empty() || slopes.back() != s)
            slopes.push_back(s);
    }
    EXPECT_EQ(shapes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(slopes, (std::vector<int>{0, 1, 2}));
}

TEST_F(ResonautEditorTest, ProgramMenuListsThePresetCommandsAndTheProgramsAndSwitches)
{
    // The preset folder is made below the data folder: a temporary one.
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("resonaut-editor-test-" + std::to_string(getpid()));
#if defined(_WIN32)
    _putenv_s("APPDATA", data.string().c_str());
#else
    setenv("XDG_DATA_HOME", data.c_str(), 1);
#endif
    // Program entries answer with 1000 plus the zero-based program index, so this picks program 5.
    dialogs->menuAnswer = 1000 + 5;
    click(45, 297);
    ASSERT_EQ(dialogs->menus.size(), 1u);
    EXPECT_EQ(dialogs->menus[0][0].label, "Load Preset");
    EXPECT_EQ(plugin->getProgram(), 5);
    EXPECT_FLOAT_EQ(normalised(28), 0.0f); // the button's parameter is 0 again
    editor->idle();                        // rebuilt once for the new program
    // Still 36, as after opening: a rebuild must replace the control list, not append to it.
    EXPECT_EQ(editor->getControls().size(), 36u);
    std::filesystem::remove_all(data);
}

TEST_F(ResonautEditorTest, SupportGestureNeedsTheEffectsSupportFlag)
{
    const unsigned gesture = MS::left | MS::shift | MS::control | MS::alt;
    // The point 5, 5 is clear of the controls, whose leftmost edge is 29 and topmost edge 20, so
    // the press reaches the editor itself.
    pointer(Kind::press, 5, 5, gesture, 7000);
    pointer(Kind::release, 5, 5, 0, 7001);
    EXPECT_TRUE(dialogs->menus.empty());
    plugin->setStateFlags(TSFAudioEffectX::stateSupportMenu);
    pointer(Kind::press, 5, 5, gesture, 9000);
    pointer(Kind::release, 5, 5, 0, 9001);
    ASSERT_EQ(dialogs->menus.size(), 1u);
    EXPECT_EQ(dialogs->menus[0][0].label, "Export Preset...");
}

TEST_F(ResonautEditorTest, FilterDisplayFollowsTheFilterSettings)
{
    // A 12 dB low-pass at 1 kHz with no resonance: -3 dB at the cut-off, about -12 dB an
    // octave above it (second order: |H| = 1 / sqrt((1 - 4)^2 + (2 / 0.707)^2)).
    plugin->getCurrentPreset()->setPlain(P::cutOff, 1000.0);
    plugin->getCurrentPreset()->setPlain(P::resonance, 0.0);
    plugin->getCurrentPreset()->setPlain(P::slope, 0.0);
    plugin->getCurrentPreset()->setPlain(P::lpHp, 0.0);
    // The values were written straight into the preset; this idle lets the display take them over.
    editor->idle();
    OscMeter* display = editor->getOscMeter();
    // In numbers, about -3.01 dB at 1 kHz and -12.30 dB at 2 kHz, where the sum under the root is
    // 9 + 8 = 17.
    EXPECT_NEAR(display->responseDb(1000.0), 20 * std::log10(0.707), 0.05);
    EXPECT_NEAR(display->responseDb(2000.0), -20 * std::log10(std::sqrt(9.0 + 8.0)), 0.1);
}
