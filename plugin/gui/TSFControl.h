#pragma once

#include "gui/CControl.h"
#include "gui/CControlListener.h"

#include <memory>
#include <string>

namespace Tessera
{

class TSFOffscreenContext;
class TSFParaConnectionList;
class TSFParameterBase;
class TSFVstEditor;

/**
 * What every framework control adds to its view class: the tie to the parameter whose
 * index is the control's tag (looked up afresh in the effect's current program each
 * time), the way value changes go to the parameter and the effect, and the shared mouse
 * behaviour (enable switch, Ctrl+Shift+click back to the program's value, double-click
 * to type a value). The control's listener is this object.
 *
 * Thread: the host's user-interface thread.
 */
class TSFControl : public CControlListener
{
public:
    /** Index that means "the control's own tag". */
    static constexpr int ownTag = -3;
    /** The double-click time of the desktop, in milliseconds. */
    static constexpr unsigned long doubleClickTimeMs = 400;

    /** Turns values into text and back instead of the parameter's own operations. */
    struct DisplayFunction
    {
        virtual ~DisplayFunction() = default;
        virtual std::string format(float normalised) const = 0;
        /** The normalised value of text; false when it cannot be read. */
        virtual bool parse(const std::string& text, float& normalised) const = 0;
    };

    TSFControl();
    /** Removes the control from its connection. */
    ~TSFControl() override;

    // slot 0: the control's listener callback -> parameterChanged with the tag.
    void valueChanged(TSFDrawContext* context, CControl* control) override;
    /** Remembers editor and control; sets the wheel step to one plain unit. True when
        editor, connection list and control are all there. */
    virtual bool attach(TSFVstEditor* editor, CControl* control);
    /** Non-zero when the click was consumed (disabled, no parameter, reset, typed value). */
    virtual int handleMouse(TSFDrawContext* context, const CMouseEvent& event);
    /** The typed-value dialog at the click point; 1 when a parameter was there. */
    virtual int editValue(TSFDrawContext* context, const CMouseEvent& event);
    /** The control's value becomes the parameter's normalised value; redrawn at idle. */
    virtual void updateFromParameter(TSFParameterBase& parameter);
    /** A change of the control (or, with no control, of the parameter itself) goes to the
        parameter and then to the effect. */
    virtual void parameterChanged(TSFDrawContext* context, CControl* control, int index);

    int getDoubleClick() const { return doubleClick; }
    void setDoubleClick(int state) { doubleClick = state; }
    void setFourIntegers(int a, int b, int c, int d);
    void setEnabled(bool state) { enabled = state; }
    bool isEnabled() const { return enabled; }

    /** Text of a given normalised value / of the current value; value of a text. */
    virtual std::string formatValue(float normalised) const;
    virtual std::string getValueText() const;
    virtual bool parseValueText(const std::string& text, float& normalised) const;

    void setDefaultValue(float value) { defaultValue = value; }
    float getDefaultValue() const { return defaultValue; }
    void setDisplayFunction(const DisplayFunction* function) { display = function; }

    /** The parameter at index (ownTag: the control's tag) of the current program, or null. */
    TSFParameterBase* getParameter(int index = ownTag) const;
    CControl* getControl() const { return control; }
    TSFVstEditor* getEditor() const { return editor; }
    void setConnectionList(TSFParaConnectionList* list) { connections = list; }
    /** An offscreen context of the control's size, made on first use. */
    TSFOffscreenContext& offscreen();

    /** Tells the host that an edit of the control's parameter begins or ends. */
    void beginEdit();
    void endEdit();

private:
    int fourIntegers[4] = {0, 0, 0, 0};
    bool enabled = true;
    unsigned long lastClickTime = 0;
    CPoint lastClickPosition{-1, 0};
    TSFParaConnectionList* connections = nullptr;
    CControl* control = nullptr;
    TSFVstEditor* editor = nullptr;
    int doubleClick = 1;
    std::unique_ptr<TSFOffscreenContext> offscreenContext;
    const DisplayFunction* display = nullptr;
    float defaultValue = 0.5f;
};

} // namespace Tessera
