/*
 * Carries value changes between a control, the parameter its tag selects and the effect, and gives
 * controls their common click handling. A change enters through valueChanged; parameterChanged
 * then finds the parameter, lets the editor take the change over, and otherwise stores the value
 * and sends it to the effect. attach has to come first: without an editor and a control, clicks
 * are refused and changes go nowhere. The parameter is looked up on each use, so a switch of
 * program needs no new attach.
 */
#include "gui/TSFControl.h"

#include "gui/CFrame.h"
#include "gui/TSFEditDialog.h"
#include "gui/TSFOffscreenContext.h"
#include "gui/TSFParaConnectionList.h"
#include "gui/TSFVstEditor.h"
#include "params/TSFParameterBase.h"
#include "params/TSFParameterFlags.h"
#include "platform/gui/NativeWindow.h"
#include "shell/TSFAudioEffectX.h"
#include "shell/TSFVstPreset.h"

namespace Tessera
{

namespace MS = Platform::MouseState;

TSFControl::TSFControl() = default;

TSFControl::~TSFControl()
{
    // The list is not owned, so it must still exist when the control is destroyed.
    if (connections)
        connections->disconnect(this);
}

void TSFControl::valueChanged(TSFDrawContext* context, CControl* changed)
{
    parameterChanged(context, changed, changed ? changed->getTag() : ownTag);
}

bool TSFControl::attach(TSFVstEditor* newEditor, CControl* newControl)
{
    editor = newEditor;
    control = newControl;
    // The editor itself serves as the connection list until setConnectionList names another.
    connections = newEditor;
    if (!editor || !control)
        return false;
    if (const TSFParameterBase* parameter = getParameter())
    {
        // A range of -12 to 12 gives a wheel step of 1/24; an empty range gives 0 instead of a
        // division by zero.
        const double range = parameter->getMax() - parameter->getMin();
        control->setWheelInc(range != 0.0 ? float(1.0 / range) : 0.0f);
    }
    return true;
}

TSFParameterBase* TSFControl::getParameter(int index) const
{
    if (!editor || !editor->getTSFEffect())
        return nullptr;
    if (index == ownTag)
    {
        if (!control)
            return nullptr;
        index = control->getTag();
    }
    // The result belongs to the program current now, so callers should ask again rather than keep
    // it.
    const TSFVstPreset* program = editor->getTSFEffect()->getCurrentPreset();
    return program ? program->getParameter(index) : nullptr;
}

void TSFControl::setFourIntegers(int a, int b, int c, int d)
{
    fourIntegers[0] = a;
    fourIntegers[1] = b;
    fourIntegers[2] = c;
    fourIntegers[3] = d;
}

int TSFControl::handleMouse(TSFDrawContext* context, const CMouseEvent& event)
{
    TSFParameterBase* parameter = getParameter();
    if (!enabled || !parameter || !control)
        return 1;
    // Other state bits are dropped, since the tests below compare the whole state for equality.
    const unsigned state = event.buttons & (MS::buttons | MS::shift | MS::control | MS::alt);
    bool reset = false;
    if (!parameter->hasFlags(ParameterFlags::noResetClick) &&
        state == (MS::left | MS::shift | MS::control))
    {
        parameter->setSecondByteFlag(0);
        control->setValue(defaultValue);
        valueChanged(context, control);
        reset = true;
    }
    else
        parameter->setSecondByteFlag(state == (MS::left | MS::shift) ? 0 : 1);

    if (doubleClick && state == MS::left)
    {
        // The second press must hit the very same pixel 2 to 399 ms after the first. A
        // lastClickTime of 0 means no earlier click, so clearing it keeps a third quick press from
        // opening the dialog again.
        const unsigned long elapsed = event.timeMs - lastClickTime;
        if (event.where == lastClickPosition && lastClickTime != 0 && elapsed >= 2 &&
            elapsed < doubleClickTimeMs)
        {
            lastClickTime = 0;
            lastClickPosition = {-1, 0};
            return editValue(context, event);
        }
        lastClickTime = event.timeMs;
        lastClickPosition = event.where;
    }
    // A reset counts as consumed, so the caller does not start a drag from the same press.
    return reset ? 1 : 0;
}

int TSFControl::editValue(TSFDrawContext* context, const CMouseEvent& event)
{
    TSFParameterBase* parameter = getParameter();
    if (!parameter || !editor || !control)
        return 0;
    TSFEditDialog dialog(getValueText());
    // The event is in editor coordinates, while the dialog is placed on the screen.
    CPoint screen = event.where;
    if (editor->getFrame())
        screen = editor->getFrame()->toScreen(screen);
    if (dialog.show(editor->getDialogs(), screen.x, screen.y, 7, "888.888") == 1)
    {
        float normalised = 0.0f;
        if (parseValueText(dialog.getText(), normalised))
        {
            // The parameter read the text itself and holds the value typed.
            control->setValue(parameter->getNormalized());
            parameter->markModified(true);
            valueChanged(context, control);
        }
    }
    // Also 1 when the dialog was dismissed or the text could not be read, so the double-click
    // never turns into a drag.
    return 1;
}

void TSFControl::updateFromParameter(TSFParameterBase& parameter)
{
    if (!control)
        return;
    control->setValue(parameter.getNormalized());
    // -1 lies outside the range 0 to 1, so it cannot match the normalised value just set, and the
    // control is redrawn at idle.
    control->setOldValue(-1.0f);
}

void TSFControl::parameterChanged(TSFDrawContext* context, CControl* changed, int index)
{
    if (!editor)
        return;
    // The index has the last word: a parameter found through the control's tag is kept only if its
    // own index agrees, otherwise the one at the index is taken.
    TSFParameterBase* parameter = changed ? getParameter(changed->getTag()) : getParameter(index);
    if (parameter && parameter->getIndex() != index)
        parameter = getParameter(index);
    if (!parameter)
        return;
    // The editor is asked before the parameter is touched; if it answers true, nothing is stored
    // or sent from here.
    if (editor->controlChanged(context, changed, parameter))
        return;
    if (parameter->getModified() > 0)
        parameter->markModified(false);
    // (A value the parameter already holds is not set again: that would round a typed
    // plain value through its normalised form.)
    if (changed && changed->getValue() != parameter->getNormalized())
        parameter->setNormalized(changed->getValue());
    // With a lookup, or without a control, the value comes from the parameter, which already holds
    // the change by now. Otherwise the control's own value is sent as it stands.
    const float sent = parameter->hasLookup() || !changed ? parameter->getNormalizedForHost()
                                                          : changed->getValue();
    editor->sendToEffect(index, sent);
}

std::string TSFControl::formatValue(float normalised) const
{
    if (display)
        return display->format(normalised);
    const TSFParameterBase* parameter = getParameter();
    if (!parameter)
        return {};
    // The parameter formats plain values, so the normalised one is spread over its range first:
    // 0.75 of -12 to 12 becomes 6.
    return parameter->formatValue(parameter->getMin() +
                                  normalised * (parameter->getMax() - parameter->getMin()));
}

std::string TSFControl::getValueText() const
{
    // With a display function the text follows the control's value, otherwise the parameter's, so
    // the two sources can differ until a change has been stored.
    if (display && control)
        return display->format(control->getValue());
    const TSFParameterBase* parameter = getParameter();
    return parameter ? parameter->getDisplay() : std::string();
}

bool TSFControl::parseValueText(const std::string& text, float& normalised) const
{
    if (display)
        return display->parse(text, normalised);
    // Unlike the display function, which only fills in the normalised value, this path changes the
    // parameter itself on success, although the method is const.
    TSFParameterBase* parameter = getParameter();
    if (!parameter)
        return false;
    // The parameter reads its own text; on failure it keeps its value.
    if (!parameter->setFromDisplay(text.c_str()))
        return false;
    normalised = parameter->getNormalized();
    return true;
}

TSFOffscreenContext& TSFControl::offscreen()
{
    // Takes the control's size at the first call and keeps it, so a later setViewSize does not
    // change the context. A control must be attached before that call, because the result is
    // dereferenced.
    if (!offscreenContext && control)
        offscreenContext = std::make_unique<TSFOffscreenContext>(control->getViewSize());
    return *offscreenContext;
}

void TSFControl::beginEdit()
{
    // The host knows the edit by the control's tag, so the tag must stay the same until the
    // matching endEdit.
    if (editor && editor->getTSFEffect() && control)
        editor->getTSFEffect()->beginEdit(control->getTag());
}

void TSFControl::endEdit()
{
    if (editor && editor->getTSFEffect() && control)
        editor->getTSFEffect()->endEdit(control->getTag());
}

} // namespace Tessera
