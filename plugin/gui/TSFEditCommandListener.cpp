/*
 * Lets the user type a parameter value: the current display text goes into a dialog, and accepted
 * text goes back through the parameter.
 */
#include "gui/TSFEditCommandListener.h"

#include "gui/CFrame.h"
#include "gui/TSFControl.h"
#include "gui/TSFEditDialog.h"
#include "gui/TSFVstEditor.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFEditCommandListener::TSFEditCommandListener(int index) : ParameterItemListener(index) {}

void TSFEditCommandListener::select(TSFControl* owner, TSFDrawContext* context)
{
    TSFParameterBase& p = parameterOf(owner);
    TSFVstEditor* editor = owner->getEditor();
    if (!editor || !owner->getControl())
        throw Result::missingObject;
    const CRect& r = owner->getControl()->getViewSize();
    CPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Without a frame the centre stays in editor coordinates.
    if (editor->getFrame())
        centre = editor->getFrame()->toScreen(centre);
    TSFEditDialog dialog(p.getDisplay());
    // The minimum of 0 leaves the width to the six-character sample. Evaluation order matters:
    // cancelled text is never parsed.
    if (dialog.show(editor->getDialogs(), centre.x, centre.y, 0, "-000.0") == 1 &&
        p.setFromDisplay(dialog.getText().c_str()))
        passOn(owner, context);
}

} // namespace Tessera
