#pragma once

#include "gui/CGeometry.h"
#include "gui/TSFFrame.h"
#include "gui/TSFParaConnectionList.h"
#include "gui/TSFPictureList.h"
#include "runtime/CommonResult.h"
#include "shell/TSFEffectEditor.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Tessera
{

class CControl;
class ITSFEditorDialogs;
class TSFControl;
class TSFParameterBase;

/**
 * The framework's VST 2 editor: its size comes from the background bitmap; open builds
 * the frame inside the host's window and lets the effect's editor build its controls
 * (buildViews); idle rebuilds once after program changes, stores the controls' defaults,
 * refreshes modified parameters and draws what changed; close destroys connections, then
 * frame and views.
 *
 * Without a display (tests, benchmarks) openOffscreen builds the same frame and views
 * with no window; everything but showing works.
 *
 * Thread: the host's user-interface thread.
 */
class TSFVstEditor : public TSFEffectEditor, public TSFParaConnectionList, public TSFPictureList
{
public:
    using Clock = std::function<unsigned long()>;

    /** The effect then takes the editor with attachEditor (which sets its has-editor
        flag). Throws Result::missingObject when the background
        bitmap cannot be made. */
    TSFVstEditor(TSFAudioEffectX* effect, int backgroundId, Painter painter);
    ~TSFVstEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* window) override;
    void close() override;
    bool isOpen() const override { return frame != nullptr; }
    void idle() override;
    void setParameter(int index, float value) override;
    void programChanged() override;

    /** Opens without a window (pictures in memory only). */
    bool openOffscreen();

    /** The frame over the editor's rectangle, inside window (null: none), then every
        parameter marked modified. Result::generalFailure when no frame could be made. */
    virtual CommonResult createFrame(void* window);
    /** Connections first, then the frame with its views. */
    virtual void destroyFrame();
    /** The effect's editor adds its controls here (after createFrame). */
    virtual void buildViews() {}
    /** The effect's editor takes over a change here; true when handled. */
    virtual bool controlChanged(TSFDrawContext* context, CControl* control,
                                TSFParameterBase* parameter);
    /** Idle work of the effect's editor (meters, animation), before drawing. */
    virtual void idleViews(unsigned long) {}
    /** The support menu at an editor point; false when the effect does not allow it. */
    virtual bool showSupportMenu(CPoint where);

    /** An automated parameter (flag 64) goes to the effect as automation (the host is
        told), any other as a plain set. */
    void sendToEffect(int index, float value);

    /** Adds the control to the frame and ties it to the parameter of its tag. */
    template <class Control> Control* addControl(std::unique_ptr<Control> control)
    {
        if (!getFrame())
            return nullptr;
        Control* raw = control.get();
        addView(std::move(control));
        raw->attach(this, raw);
        connect(raw, raw->getTag());
        return raw;
    }
    /** A view that is not a control. */
    void addView(std::unique_ptr<CView> view);

    TSFFrame* getFrame() const { return frame.get(); }
    const CRect& getEditorRect() const { return rect; }
    ITSFEditorDialogs& getDialogs();
    void setDialogs(std::shared_ptr<ITSFEditorDialogs> dialogs);
    /** Milliseconds for time-outs and meters (a steady clock unless replaced). */
    unsigned long now() const { return clock(); }
    void setClock(Clock c) { clock = std::move(c); }
    bool isRebuildPending() const { return programChangedMark; }

private:
    bool openWith(void* window);

    TSFBitmapPtr background;
    CRect rect;
    ERect hostRect{};
    std::unique_ptr<TSFFrame> frame;
    std::shared_ptr<ITSFEditorDialogs> dialogs;
    void* hostWindow = nullptr;
    bool programChangedMark = false;
    bool defaultsPending = false;
    Clock clock;
};

} // namespace Tessera
