/*
 * Resolves the parameter through the owner at the time of use and reports changes back through
 * that owner.
 */
#include "gui/detail/ParameterItemListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"
#include "runtime/CommonResult.h"

namespace Tessera::detail
{

TSFParameterBase& ParameterItemListener::parameterOf(TSFControl* owner) const
{
    if (!owner)
        throw Result::missingObject;
    TSFParameterBase* p = owner->getParameter(index < 0 ? TSFControl::ownTag : index);
    if (!p)
        throw Result::missingObject;
    return *p;
}

void ParameterItemListener::passOn(TSFControl* owner, TSFDrawContext* context) const
{
    TSFParameterBase& p = parameterOf(owner);
    // The resolved parameter's index is passed, since the stored one may be negative.
    owner->parameterChanged(context, nullptr, p.getIndex());
}

void ParameterItemListener::check(bool state) const
{
    // Only the checked bit changes; the item's other state bits are kept.
    if (item)
        item->setState(state ? item->getState() | TSFPopupMenuItem::checked
                             : item->getState() & ~TSFPopupMenuItem::checked);
}

} // namespace Tessera::detail
