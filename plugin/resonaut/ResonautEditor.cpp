/*
 * Builds the Resonaut panel and keeps it in step with the plug-in. buildViews makes the controls,
 * hands them to the base class and keeps raw pointers to those that later code drives directly.
 * User actions arrive in controlChanged, which opens the program menu and runs the store-then-pick
 * logic of the A and B snapshots. idleViews moves peaks from the algorithm to the meters and calls
 * updateDisplay, which sends a test signal through the algorithm's preview to get the display's
 * curve. The kept pointers are set in buildViews, so that has to run before the idle work has
 * anything to show.
 */
#include "resonaut/ResonautEditor.h"

#include "gui/ITSFEditorDialogs.h"
#include "gui/TSFAnimSlider.h"
#include "gui/TSFBitmapTextControl.h"
#include "gui/TSFHorizontalSlider.h"
#include "gui/TSFMeterHorizontal.h"
#include "gui/TSFMeterIndex.h"
#include "gui/TSFMultiStateButton.h"
#include "gui/TSFPopupButton.h"
#include "gui/TSFRadioButton.h"
#include "gui/TSFVersionTextControl.h"
#include "gui/TSFVerticalSlider.h"
#include "gui/TimeoutTextCtrl.h"
#include "params/TSFParameterBase.h"
#include "resonaut/BitmapTextControl.h"
#include "resonaut/LevelButton.h"
#include "resonaut/OscMeter.h"
#include "resonaut/ResonautAlgorithm.h"
#include "resonaut/ResonautBitmaps.h"
#include "resonaut/ResonautParameterIndex.h"
#include "resonaut/ResonautPlugin.h"
#include "resonaut/XYPadControl.h"
#include "shell/TSFPresetHandling.h"
#include "shell/TSFSupportMenu.h"
#include "shell/TSFVstPreset.h"

#include <cmath>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;
namespace B = ResonautBitmaps;

// Editor-only parameters.
constexpr int programMenuTag = 28;
constexpr int compareA = 29;
constexpr int compareB = 30;
// These tags are parameter indexes as well: setStoreMode writes this one to the current program.
constexpr int storeTag = 31;
constexpr int versionTag = 32;
constexpr int meterLevelTag = 24;
constexpr int meterFallRate = 21;
constexpr int meterHoldTime = 22;
constexpr int meterPeakFallRate = 23;

constexpr int fontMaxChars = 6;
/** Program items of the program menu come after the preset handling's commands. */
constexpr int firstProgramCommand = 1000;

// The 36 x 11 box lies 2 pixels inside a 40 x 15 slot of the panel, and six glyphs of 5 pixels
// need only 30 of its width.
CRect fontReadout(int x, int y)
{
    return CRect::at(x, y, 36, 11);
}

} // namespace

ResonautEditor::ResonautEditor(ResonautPlugin* plugin)
    : TSFVstEditor(plugin, B::background, &B::paint), plugin(plugin)
{
}

ResonautEditor::~ResonautEditor()
{
    // Runs while this class's members and overrides still exist; once the base destructor starts
    // they are gone.
    destroyFrame();
}

const std::array<float, ResonautEditor::curveLength>& ResonautEditor::testSignal()
{
    static const std::array<float, curveLength> table = []
    {
        std::array<float, curveLength> t{};
        // Two full periods over the table, since the angle runs to 4 pi: i = curveLength / 8 is
        // the first peak and curveLength / 2 the start of the second period.
        for (int i = 0; i < curveLength; ++i)
            t[std::size_t(i)] = float(std::sin(4.0 * 3.14159265358979323846 * i / curveLength));
        return t;
    }();
    return table;
}

template <class Control> Control* ResonautEditor::add(std::unique_ptr<Control> control)
{
    // Ownership moves to the base class; the pointer that comes back is for later access only, and
    // a null one is not recorded.
    Control* raw = addControl(std::move(control));
    if (raw)
        controls.push_back(raw);
    return raw;
}

void ResonautEditor::buildViews()
{
    // Pointers from an earlier build do not refer to the views made below, so the list starts
    // afresh.
    controls.clear();
    TSFBitmapPtr panel = getBitmap(B::background);
    TSFBitmapPtr font = getBitmap(B::font);
    const unsigned onPanel = TSFTextControl::fullBackground | TSFTextControl::transparentText;
    const unsigned fontOptions = onPanel | TSFTextControl::glyphsSideBySide;

    // 1-4: program menu, A, B, store.
    add(std::make_unique<TSFPopupButton>(CRect::at(29, 290, 40, 15), programMenuTag,
                                         getBitmap(B::programMenuButton), 2));
    // Height 7 is one frame of the 40 x 15 toggle picture. A and B are momentary; the store button
    // is made without that flag, as it has to stay down until A or B is chosen.
    add(std::make_unique<TSFRadioButton>(CRect::at(89, 290, 40, 7), compareA, getBitmap(B::buttonA),
                                         TSFRadioButton::momentary));
    add(std::make_unique<TSFRadioButton>(CRect::at(134, 290, 40, 7), compareB,
                                         getBitmap(B::buttonB), TSFRadioButton::momentary));
    storeButton = add(std::make_unique<TSFRadioButton>(CRect::at(179, 290, 40, 7), storeTag,
                                                       getBitmap(B::buttonStore)));
    // 5-10: switches.
    add(std::make_unique<TSFRadioButton>(CRect::at(258, 284, 76, 10), P::phase,
                                         getBitmap(B::phaseSwitch)));
    add(std::make_unique<TSFRadioButton>(CRect::at(332, 39, 40, 7), P::softSat,
                                         getBitmap(B::softSatSwitch)));
    add(std::make_unique<TSFAnimSlider>(CRect::at(195, 32, 12, 40), P::slope,
                                        getBitmap(B::slopeSwitch), 3, true));
    add(std::make_unique<TSFAnimSlider>(CRect::at(265, 32, 12, 40), P::lpHp,
                                        getBitmap(B::lpHpSwitch), 2, true));
    add(std::make_unique<TSFAnimSlider>(CRect::at(34, 197, 12, 57), P::lfoShape,
                                        getBitmap(B::lfoShapeSwitch), 4, true));
    add(std::make_unique<TSFMultiStateButton>(CRect::at(138, 198, 37, 21), P::lfoSync,
                                              getBitmap(B::lfoSyncButton), 3));
    // 11-14: level buttons.
    levelButtons[0] = add(std::make_unique<LevelButton>(
        CRect::at(262, 310, 25, 20), P::inLevel, getBitmap(B::inUp), getBitmap(B::inUpLit), 1));
    // Entries 0 and 1 belong to the input, 2 and 3 to the output, and idleViews lights them in
    // those pairs. Up and down share a parameter and differ in the last argument, 1 or -1.
    levelButtons[1] =
        add(std::make_unique<LevelButton>(CRect::at(262, 331, 25, 20), P::inLevel,
                                          getBitmap(B::inDown), getBitmap(B::inDownLit), -1));
    levelButtons[2] = add(std::make_unique<LevelButton>(
        CRect::at(301, 310, 25, 20), P::outLevel, getBitmap(B::outUp), getBitmap(B::outUpLit), 1));
    levelButtons[3] =
        add(std::make_unique<LevelButton>(CRect::at(301, 331, 25, 20), P::outLevel,
                                          getBitmap(B::outDown), getBitmap(B::outDownLit), -1));
    // 15-17: read-outs that show for a while after a change.
    for (auto [x, y, w, h, tag] : {std::array<int, 5>{259, 256, 26, 14, P::lfoAmountShadow},
                                   std::array<int, 5>{294, 256, 26, 14, P::envAmountShadow},
                                   std::array<int, 5>{70, 20, 100, 13, P::cutOffShadow}})
    {
        auto readout = std::make_unique<TimeoutTextCtrl>(CRect::at(x, y, w, h), tag, panel, onPanel,
                                                         readoutTimeoutMs);
        // Set up before add, because the move leaves the local pointer empty. Only the cut-off
        // box, 100 wide against 26, shows a unit.
        readout->setFont(tag == P::cutOffShadow ? 10.0 : 9.0, 0xFF7FE3FF, true);
        readout->setUnitShown(tag == P::cutOffShadow);
        add(std::move(readout));
    }
    // 18-23: pads and sliders.
    add(std::make_unique<FilterControl>(CPoint{35, 44}, P::cutOff, P::resonance,
                                        getBitmap(B::padArea), getBitmap(B::padHandle)));
    add(std::make_unique<DriveControl>(CPoint{419, 44}, P::damp, P::drive, getBitmap(B::padArea),
                                       getBitmap(B::padHandle)));
    add(std::make_unique<TSFVerticalSlider>(CRect::at(168, 44, 16, 104), P::resonance,
                                            getBitmap(B::verticalHandle)));
    add(std::make_unique<TSFVerticalSlider>(CRect::at(552, 44, 16, 104), P::drive,
                                            getBitmap(B::verticalHandle)));
    add(std::make_unique<TSFHorizontalSlider>(CRect::at(35, 147, 134, 16), P::cutOff,
                                              getBitmap(B::horizontalHandle)));
    add(std::make_unique<TSFHorizontalSlider>(CRect::at(419, 147, 134, 16), P::damp,
                                              getBitmap(B::horizontalHandle)));
    // 24: the filter display with its figures.
    auto display = std::make_unique<OscMeter>(
        CRect{229, 105, 355, 231}, Jellyfish({197, 95}, getBitmap(B::figureLeft), B::figureFrames),
        Jellyfish({338, 94}, getBitmap(B::figureRight), B::figureFrames));
    oscMeter = display.get();
    // Goes in through addView and not add, so the display is missing from controls; from here on
    // the numbers in these comments run one ahead of the places in that list.
    addView(std::move(display));
    // 25-27: envelope sliders.
    add(std::make_unique<TSFVerticalSlider>(CRect::at(414, 199, 18, 80), P::envAttack,
                                            getBitmap(B::envelopeHandleAttack)));
    add(std::make_unique<TSFVerticalSlider>(CRect::at(478, 199, 18, 80), P::envHold,
                                            getBitmap(B::envelopeHandleHold)));
    add(std::make_unique<TSFVerticalSlider>(CRect::at(542, 199, 18, 80), P::envDecay,
                                            getBitmap(B::envelopeHandleDecay)));
    // 28-33: bitmap-font read-outs.
    for (auto [x, y, tag] :
         {std::array<int, 3>{411, 287, P::envAttack}, std::array<int, 3>{475, 287, P::envHold},
          std::array<int, 3>{539, 287, P::envDecay}, std::array<int, 3>{96, 201, P::lfoSpeed},
          std::array<int, 3>{264, 358, P::inLevel}, std::array<int, 3>{303, 358, P::outLevel}})
    {
        auto readout = std::make_unique<TSFBitmapTextControl>(
            fontReadout(x, y), tag, panel, fontOptions, font, B::fontGlyphs, fontMaxChars);
        // The speed read-out is kept by pointer so that idleViews can hide it while the LFO is
        // synced.
        TSFBitmapTextControl* raw = add(std::move(readout));
        if (tag == P::lfoSpeed)
            speedReadout = raw;
    }
    // 34: the divisor as a fraction.
    add(std::make_unique<BitmapTextControl>(fontReadout(104, 237), P::lfoDivisor, panel,
                                            fontOptions, font, B::fontGlyphs, fontMaxChars));
    // 35, 36: meters.
    meters[0] = add(std::make_unique<TSFMeterHorizontal>(
        CRect::at(29, 315, 226, 30), meterLevelTag, getBitmap(B::inputMeterOff),
        getBitmap(B::inputMeterOn), meterFallRate, meterHoldTime, meterPeakFallRate));
    // Both meters carry the same tag and timing parameters; their levels come from setLevel in
    // idleViews. The flipped class goes with the mirrored pictures.
    meters[1] = add(std::make_unique<MeterHorizontalFlip>(
        CRect::at(334, 315, 226, 30), meterLevelTag, getBitmap(B::outputMeterOff),
        getBitmap(B::outputMeterOn), meterFallRate, meterHoldTime, meterPeakFallRate));
    // 37: version.
    auto version = std::make_unique<TSFVersionTextControl>(CRect::at(166, 382, 100, 13), versionTag,
                                                           panel, onPanel, "Ver.3.1");
    version->setFont(8.5, 0xFF8A95A3, false);
    add(std::move(version));

    // Filled only while A is empty, so stored snapshots survive a later rebuild of the views.
    // Without a program capture returns an empty list, and the next build tries again.
    if (snapshots[0].empty())
        snapshots[0] = snapshots[1] = capture();
    // The new level buttons have not been lit yet. idleViews calls setLit only on a change, so an
    // old true here would leave them dark during a clip.
    inputClip = outputClip = false;
    updateDisplay();
}

// Values in index order from 0 to hostCount - 1; recall depends on position i being parameter i.
// Empty when there is no program.
ResonautEditor::Snapshot ResonautEditor::capture() const
{
    Snapshot s;
    if (const TSFVstPreset* program = plugin ? plugin->getCurrentPreset() : nullptr)
        for (int i = 0; i < P::hostCount; ++i)
            s.push_back(program->getNormalized(i));
    return s;
}

void ResonautEditor::recall(const Snapshot& snapshot)
{
    if (!plugin)
        return;
    // Held until the method returns, so it spans both the writes and the push.
    TSFAudioEffectX::ProgramGuard guard(*plugin);
    TSFVstPreset* program = plugin->getCurrentPreset();
    if (!program || snapshot.empty())
        return;
    for (int i = 0; i < int(snapshot.size()); ++i)
        program->setNormalized(i, snapshot[std::size_t(i)]);
    // The loop wrote to the program; this passes the values on in one go. The updateDisplay after
    // it is the plug-in's, not this class's.
    plugin->pushAllParameters();
    plugin->updateDisplay();
}

void ResonautEditor::setStoreMode(bool state)
{
    storeMode = state;
    // Leaving store mode also releases the button. Its own value and the program's are both
    // cleared so that the two agree; a button that is already up needs neither that nor a redraw.
    if (!state && storeButton && storeButton->getValue() != 0.0f)
    {
        storeButton->setValue(0.0f);
        if (TSFVstPreset* program = plugin ? plugin->getCurrentPreset() : nullptr)
            program->setNormalized(storeTag, 0.0f);
        storeButton->setDirty();
    }
}

// Typical use: the store button sets storeMode, then A captures the current values into
// snapshots[0] and ends the mode; with the mode off, A recalls them. Only A and B return true.
bool ResonautEditor::controlChanged(TSFDrawContext*, CControl* control, TSFParameterBase* parameter)
{
    const int index = parameter->getIndex();
    switch (index)
    {
    case programMenuTag:
        if (control && control->getValue() >= 0.5f)
            showProgramMenu();
        return false;
    case compareA:
    case compareB:
    {
        Snapshot& snapshot = snapshots[index == compareA ? 0 : 1];
        if (storeMode)
        {
            snapshot = capture();
            setStoreMode(false);
        }
        else
            recall(snapshot);
        return true;
    }
    case storeTag:
        // Follows the button's value, so switching it off again cancels the store.
        storeMode = control && control->getValue() >= 0.5f;
        return false;
    default:
        // A change to another parameter calls off a pending store.
        if (storeMode)
            setStoreMode(false);
        return false;
    }
}

void ResonautEditor::showProgramMenu()
{
    if (!plugin || !getFrame())
        return;
    TSFPresetHandling presets(*plugin, getDialogs(), nullptr,
                              TSFPresetHandling::defaultBaseFolder(plugin->getEffectNameText()));
    std::vector<Platform::PopupMenuEntry> entries;
    for (const TSFPresetHandling::Item& item : presets.menuItems())
        entries.push_back({item.label, item.command, false, false, {}});
    entries.push_back({"-", 0, false, false, {}});
    // The command uses the index i even when a null program before it was skipped, so it still
    // leads to the right one: 1003 selects program 3.
    for (int i = 0; i < plugin->getPresetArray().count(); ++i)
        if (const TSFVstPreset* program = plugin->getPresetArray().get(i))
            entries.push_back({program->getName(),
                               firstProgramCommand + i,
                               i == plugin->getProgram(),
                               false,
                               {}});
    // The lower left corner of the menu button, 290 + 15 = 305, so the list opens just below it.
    const CPoint at = getFrame()->toScreen({29, 305});
    const int chosen = getDialogs().trackMenu(entries, at.x, at.y);
    // Programs are tested first, since their commands are also above 0. Preset commands have to
    // stay between 1 and 999 to be told apart; 0 or less runs nothing.
    if (chosen >= firstProgramCommand)
        plugin->setProgram(chosen - firstProgramCommand);
    else if (chosen > 0)
        presets.run(chosen);
    updateDisplay();
}

bool ResonautEditor::showSupportMenu(CPoint where)
{
    if (!plugin || !plugin->hasStateFlags(TSFAudioEffectX::stateSupportMenu) || !getFrame())
        return false;
    std::vector<Platform::PopupMenuEntry> entries;
    for (const TSFSupportMenu::Item& item : TSFSupportMenu::items())
    {
        // Shifted by 1 because 0 runs nothing: command 0 is listed as 1, and run(chosen - 1) turns
        // it back.
        entries.push_back({item.label, int(item.command) + 1, false, false, {}});
        if (item.separatorAfter)
            entries.push_back({"-", 0, false, false, {}});
    }
    const CPoint at = getFrame()->toScreen(where);
    const int chosen = getDialogs().trackMenu(entries, at.x, at.y);
    if (chosen > 0)
    {
        TSFSupportMenu menu(*plugin, getDialogs());
        menu.run(chosen - 1);
    }
    // Also true when the menu closed without a choice; false means that it was not shown.
    return true;
}

void ResonautEditor::updateDisplay()
{
    const TSFVstPreset* program = plugin ? plugin->getCurrentPreset() : nullptr;
    if (!oscMeter || !program)
        return;
    oscMeter->setFilter(program->getPlain(P::cutOff), program->getPlain(P::resonance),
                        program->getPlainRounded(P::slope), program->getPlainRounded(P::lpHp) != 0);
    if (ResonautAlgorithm* algorithm = plugin->getResonautAlgorithm())
    {
        // A fresh copy each time: the preview works in place, so without it the last result would
        // be filtered again.
        curve = testSignal();
        std::int32_t length = curveLength;
        // The length goes first, because the preview call carries no sample count: its last
        // argument is 4 whatever the curve's length.
        algorithm->command(ResonautAlgorithm::commandPreviewLength, &length, 4);
        algorithm->command(ResonautAlgorithm::commandPreview, curve.data(), 4);
        oscMeter->setPreview(curve.data(), curveLength);
    }
}

void ResonautEditor::idleViews(unsigned long nowMs)
{
    if (!plugin || !getFrame())
        return;
    const double seconds = double(nowMs) / 1000.0;
    if (ResonautAlgorithm* algorithm = plugin->getResonautAlgorithm())
    {
        const float in = std::max(algorithm->getInputPeak(0), algorithm->getInputPeak(1));
        const float out = std::max(algorithm->getOutputPeak(0), algorithm->getOutputPeak(1));
        // Cleared right after reading, so the next call sees only peaks that came in between.
        algorithm->resetPeaks(true, true);
        // The comparison is false for a NaN, so that becomes 0 just as a negative level does.
        if (meters[0])
            meters[0]->setLevel(in > 0.0f ? in : 0.0f, seconds);
        if (meters[1])
            meters[1]->setLevel(out > 0.0f ? out : 0.0f, seconds);
        // Clip lights change only when the level crosses 0 dB.
        const bool inOver = TSFMeterIndex::amplitudeToDecibels(in) > 0.0f;
        const bool outOver = TSFMeterIndex::amplitudeToDecibels(out) > 0.0f;
        if (inOver != inputClip)
        {
            inputClip = inOver;
            levelButtons[0]->setLit(inOver);
            levelButtons[1]->setLit(inOver);
        }
        if (outOver != outputClip)
        {
            outputClip = outOver;
            levelButtons[2]->setLit(outOver);
            levelButtons[3]->setLit(outOver);
        }
        // A null speedReadout makes the cast null too, which skips this step.
        if (auto* speed = dynamic_cast<TSFBitmapTextControl*>(speedReadout))
            speed->setShown(!(algorithm->getSyncState() == P::synced));
    }
    // Repeated on each idle call, so parameter changes that did not pass through controlChanged
    // also reach the curve.
    updateDisplay();
    // A linear congruential step; unsigned overflow wraps modulo 2^32 by definition. The upper 24
    // bits, the better mixed ones, divided by 2^24 give animate a number from 0 up to but not
    // including 1.
    randomState = randomState * 1664525u + 1013904223u;
    if (oscMeter)
        oscMeter->animate(double(randomState >> 8) / double(1u << 24));
}

} // namespace Tessera
