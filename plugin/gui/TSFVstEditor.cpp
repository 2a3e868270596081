/*
 * Runs the editor's life between host calls: opening creates a frame and its views, idle does the
 * deferred work, and closing takes it all down. The frame pointer doubles as the open flag, and
 * most entry points do nothing without it. A program change only sets a mark; the next idle
 * rebuilds the frame in the remembered host window. Parameter changes reach the views through
 * refresh, and edits go back to the effect through sendToEffect.
 */
#include "gui/TSFVstEditor.h"

#include "gui/TSFControl.h"
#include "gui/TSFDesktopDialogs.h"
#include "params/TSFParameterBase.h"
#include "params/TSFParameterFlags.h"
#include "shell/TSFAudioEffectX.h"
#include "shell/TSFVstPreset.h"

namespace Tessera
{

TSFVstEditor::TSFVstEditor(TSFAudioEffectX* effect, int backgroundId, Painter painter)
    : TSFEffectEditor(effect), TSFParaConnectionList(effect), TSFPictureList(std::move(painter))
{
    background = getBitmap(backgroundId);
    // The background gives the editor its size, so there is no editor without it.
    if (!background)
        throw Result::missingObject;
    rect = CRect::at(0, 0, background->width(), background->height());
    // The host's rectangle is ordered top, left, bottom, right, so height comes before width.
    hostRect = {0, 0, std::int16_t(rect.height()), std::int16_t(rect.width())};
    // A steady clock never runs backwards, so time differences stay valid when the system time is
    // changed.
    clock = []
    {
        return static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
}

TSFVstEditor::~TSFVstEditor()
{
    destroyFrame();
}

bool TSFVstEditor::getRect(ERect** out)
{
    if (!out)
        return false;
    *out = &hostRect;
    return true;
}

bool TSFVstEditor::open(void* window)
{
    if (!window)
        return false;
    return openWith(window);
}

bool TSFVstEditor::openOffscreen()
{
    // A null window still creates the frame and its views; only opening a native window is
    // skipped.
    return openWith(nullptr);
}

bool TSFVstEditor::openWith(void* window)
{
    if (frame) // opened twice: start again in the new window
        close();
    AEffEditor::open(window);
    if (failed(createFrame(window)))
    {
        // Undoes the base open, so a failed attempt leaves neither a frame nor the editor-open
        // flag.
        AEffEditor::close();
        return false;
    }
    if (getTSFEffect())
        getTSFEffect()->setStateFlags(TSFAudioEffectX::stateEditorOpen);
    return true;
}

void TSFVstEditor::close()
{
    destroyFrame();
    AEffEditor::close();
    if (getTSFEffect())
        getTSFEffect()->clearStateFlags(TSFAudioEffectX::stateEditorOpen);
}

CommonResult TSFVstEditor::createFrame(void* window)
{
    // Kept because idle needs the same window to rebuild the frame after a program change.
    hostWindow = window;
    frame = std::make_unique<TSFFrame>(rect, background,
                                       [this](CPoint where) { return showSupportMenu(where); });
    if (window && !frame->openWindow(window))
    {
        frame.reset();
        return Result::generalFailure;
    }
    // Marks the parameters modified before the views are built, as idle refreshes the views when
    // the preset reports modifications.
    if (TSFVstPreset* program = getTSFEffect() ? getTSFEffect()->getCurrentPreset() : nullptr)
        for (int i = 0; i < program->getNumParameters(); ++i)
            if (TSFParameterBase* p = program->getParameterAt(i))
                p->markModified(true);
    buildViews();
    return Result::ok;
}

void TSFVstEditor::destroyFrame()
{
    // Connections are dropped while the frame still exists.
    deleteConnections();
    frame.reset();
    programChangedMark = false;
}

void TSFVstEditor::programChanged()
{
    // Without a frame there is nothing to rebuild; the next open reads the current preset anyway.
    if (frame)
        programChangedMark = true;
}

// The value is ignored; refresh is told only which parameter changed.
void TSFVstEditor::setParameter(int index, float)
{
    if (frame)
        refresh(index);
}

void TSFVstEditor::idle()
{
    if (!frame)
        return;
    if (frame->windowGone())
    {
        // The host destroyed its window without closing the editor first.
        destroyFrame();
        return;
    }
    if (programChangedMark)
    {
        programChangedMark = false;
        destroyFrame();
        // On failure the frame stays null, so later idle calls return at the top until the editor
        // is opened again.
        if (failed(createFrame(hostWindow)))
            return;
        frame->invalidateAll();
        // Handled just below in the same call, once the new frame exists.
        defaultsPending = true;
    }
    if (defaultsPending)
    {
        defaultsPending = false;
        storeDefaults();
    }
    TSFVstPreset* program = getTSFEffect() ? getTSFEffect()->getCurrentPreset() : nullptr;
    if (program && program->getModified() > 0)
    {
        refresh(allParameters);
        postUpdate();
    }
    const unsigned long nowMs = now();
    idleViews(nowMs);
    // Checked again because the calls above may have closed the editor.
    if (frame)
        frame->idle(nowMs);
}

bool TSFVstEditor::controlChanged(TSFDrawContext*, CControl*, TSFParameterBase*)
{
    return false;
}

bool TSFVstEditor::showSupportMenu(CPoint)
{
    return false;
}

void TSFVstEditor::sendToEffect(int index, float value)
{
    TSFAudioEffectX* effect = getTSFEffect();
    if (!effect)
        return;
    const TSFVstPreset* program = effect->getCurrentPreset();
    const TSFParameterBase* parameter = program ? program->getParameter(index) : nullptr;
    // Only parameters flagged as automated go through the host's automation; others, and indexes
    // the preset doesn't know, are set directly.
    if (parameter && parameter->hasFlags(ParameterFlags::automated))
        effect->setParameterAutomated(index, value);
    else
        effect->setParameter(index, value);
}

void TSFVstEditor::addView(std::unique_ptr<CView> view)
{
    // Without a frame the view is destroyed on return, since this call owns it.
    if (frame)
        frame->addView(std::move(view));
}

ITSFEditorDialogs& TSFVstEditor::getDialogs()
{
    // Desktop dialogs are created on first use, so dialogs set earlier are used instead; setting
    // null brings the desktop ones back on the next call.
    if (!dialogs)
        dialogs = std::make_shared<TSFDesktopDialogs>();
    return *dialogs;
}

void TSFVstEditor::setDialogs(std::shared_ptr<ITSFEditorDialogs> d)
{
    dialogs = std::move(d);
}

} // namespace Tessera
