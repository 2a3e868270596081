#pragma once

#include "gui/TSFVstEditor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tessera
{

class BitmapTextControl;
class LevelButton;
class OscMeter;
class ResonautPlugin;
class TSFMeterHorizontal;
class TSFRadioButton;

/**
 * The effect's editor: a 587 x 397 panel with the filter and drive pads and sliders,
 * switches, bitmap-font read-outs, level meters with clip lights, the filter display
 * between two drifting figures, the program menu and an A/B compare with a store mode.
 *
 * A/B: with store mode off, A or B loads its snapshot (the sound parameters) into the
 * current program; with store mode on, it stores the current program there. Both
 * snapshots start as the program current when the editor first opens. Any other change
 * switches store mode off.
 *
 * Thread: the host's user-interface thread.
 */
class ResonautEditor : public TSFVstEditor
{
public:
    static constexpr int width = 587;
    static constexpr int height = 397;
    /** Samples of the filter display's test signal (two sine periods). */
    static constexpr int curveLength = 132;
    /** How long the modulation read-outs stay after a change. */
    static constexpr unsigned long readoutTimeoutMs = 3000;

    explicit ResonautEditor(ResonautPlugin* plugin);
    ~ResonautEditor() override;

    void buildViews() override;
    bool controlChanged(TSFDrawContext* context, CControl* control,
                        TSFParameterBase* parameter) override;
    void idleViews(unsigned long nowMs) override;
    bool showSupportMenu(CPoint where) override;

    bool isStoreMode() const { return storeMode; }
    /** The controls in creation order (empty while closed). */
    const std::vector<CControl*>& getControls() const { return controls; }
    OscMeter* getOscMeter() const { return oscMeter; }
    /** The test signal: sample i = sin(4 pi i / 132). */
    static const std::array<float, curveLength>& testSignal();

private:
    using Snapshot = std::vector<float>;

    template <class Control> Control* add(std::unique_ptr<Control> control);
    void recall(const Snapshot& snapshot);
    Snapshot capture() const;
    void setStoreMode(bool state);
    void updateDisplay();
    void showProgramMenu();

    ResonautPlugin* plugin;
    std::array<Snapshot, 2> snapshots;
    bool storeMode = false;
    std::array<float, curveLength> curve{};
    std::vector<CControl*> controls;
    std::array<LevelButton*, 4> levelButtons{};
    std::array<TSFMeterHorizontal*, 2> meters{};
    CControl* storeButton = nullptr;
    CControl* speedReadout = nullptr;
    OscMeter* oscMeter = nullptr;
    bool inputClip = false;
    bool outputClip = false;
    std::uint32_t randomState = 0x2545F491u;
    CPoint lastClick;
};

} // namespace Tessera
