/*
 * Holds several normalised values in one control, with vectors of equal length for the values, the
 * values last drawn and the parameter indexes. Value 0 is also the base control's value and
 * changes through it, while the others are written straight to their parameters. Call connectValue
 * before attach, because attach connects the indexes set by then.
 */
#include "gui/TSFMultiControl.h"

#include "gui/TSFVstEditor.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

// A count below 1 becomes 1, so element 0 exists. The drawn values start at -1, which differs from
// 0.5, so the control begins dirty.
TSFMultiControl::TSFMultiControl(const CRect& size, int tag, int count)
    : CControl(size, nullptr, tag), values(std::size_t(count < 1 ? 1 : count), 0.5f),
      drawnValues(values.size(), -1.0f), parameters(values.size(), -1)
{
    parameters[0] = tag;
    value = 0.5f;
    setListener(this);
}

bool TSFMultiControl::attach(TSFVstEditor* editor, CControl* control)
{
    const bool ok = TSFControl::attach(editor, control);
    if (editor)
        for (std::size_t i = 1; i < parameters.size(); ++i)
            if (parameters[i] >= 0)
                editor->connect(this, parameters[i]);
    return ok;
}

void TSFMultiControl::connectValue(int i, int parameterIndex)
{
    if (i > 0 && i < count())
        parameters[std::size_t(i)] = parameterIndex;
}

float TSFMultiControl::getValueAt(int i) const
{
    return i >= 0 && i < count() ? values[std::size_t(i)] : 0.0f;
}

int TSFMultiControl::parameterOf(int i) const
{
    return i >= 0 && i < count() ? parameters[std::size_t(i)] : -1;
}

void TSFMultiControl::setValue(float v)
{
    CControl::setValue(v);
    values[0] = v;
}

void TSFMultiControl::updateFromParameter(TSFParameterBase& parameter)
{
    // The loop runs on after a match because several values may share one parameter. A drawn value
    // of -1 forces a redraw even when the value is unchanged.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == parameter.getIndex())
        {
            values[i] = parameter.getNormalized();
            drawnValues[i] = -1.0f;
        }
    value = values[0];
    oldValue = -1.0f;
}

void TSFMultiControl::changeValue(int i, float v)
{
    if (i < 0 || i >= count())
        return;
    if (i == 0)
    {
        setValue(v);
        reportChange();
        return;
    }
    values[std::size_t(i)] = v;
    if (TSFParameterBase* p = getParameter(parameters[std::size_t(i)]))
    {
        // The parameter is set before the change is announced, so a receiver that reads it finds
        // the new value.
        p->setNormalized(v);
        parameterChanged(nullptr, nullptr, parameters[std::size_t(i)]);
    }
}

bool TSFMultiControl::isDirty() const
{
    return CControl::isDirty() || values != drawnValues;
}

void TSFMultiControl::setDirty(bool state)
{
    CControl::setDirty(state);
    if (!state)
        drawnValues = values;
    else
        drawnValues.assign(values.size(), -1.0f);
}

} // namespace Tessera
