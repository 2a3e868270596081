/*
 * Opens a menu after the base button's release has set a new state, then returns the parameter to
 * 0. The base has closed its edit by then, so the menu and the reset get their own.
 */
#include "gui/TSFPopupButton.h"

#include "gui/TSFVstEditor.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFPopupButton::TSFPopupButton(const CRect& size, int tag, TSFBitmapPtr strip, int states)
    : TSFMultiStateButton(size, tag, std::move(strip), states)
{
}

void TSFPopupButton::afterRelease(const CMouseEvent& event)
{
    TSFParameterBase* p = getParameter();
    if (!p || p->getPlainRounded() <= 0)
        return;
    beginEdit();
    if (menu && getEditor() && getEditor()->getFrame())
        menu->show(getEditor()->getDialogs(), this, getEditor()->getFrame()->toScreen(event.where));
    // Fetched again after the menu, so the reset doesn't rely on the earlier pointer.
    if ((p = getParameter()) != nullptr)
    {
        p->setPlainAndGet(0.0);
        setValue(p->getNormalized());
    }
    setDirty();
    endEdit();
}

} // namespace Tessera
