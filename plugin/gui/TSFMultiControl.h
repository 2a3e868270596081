#pragma once

#include "gui/CControl.h"
#include "gui/TSFControl.h"

#include <vector>

namespace Tessera
{

/** A control bound to several parameters: value 0 is the control's own (its tag), values
    1 to n - 1 belong to further parameters connected with connectValue. All start at 0.5. */
class TSFMultiControl : public CControl, public TSFControl
{
public:
    TSFMultiControl(const CRect& size, int tag, int count);

    bool attach(TSFVstEditor* editor, CControl* control) override;
    /** Value i follows parameter index (connected when the control is attached). */
    void connectValue(int i, int parameterIndex);
    /** Sets every value whose parameter this is from the program. */
    void updateFromParameter(TSFParameterBase& parameter) override;

    int count() const { return int(values.size()); }
    float getValueAt(int i) const;
    int parameterOf(int i) const;
    /** Sets value i and sends it on like a control change (value 0 through the control). */
    void changeValue(int i, float v);

    void setValue(float v) override;

protected:
    /** Redraw when any value changed since the last drawing. */
    bool isDirty() const override;
    void setDirty(bool state = true) override;

private:
    std::vector<float> values;
    std::vector<float> drawnValues;
    std::vector<int> parameters;
};

} // namespace Tessera
