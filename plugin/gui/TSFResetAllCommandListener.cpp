/*
 * Resets a list of parameters one by one, telling the owner after each.
 */
#include "gui/TSFResetAllCommandListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"
#include "runtime/CommonResult.h"

namespace Tessera
{

void TSFResetAllCommandListener::select(TSFControl* owner, TSFDrawContext* context)
{
    if (!owner)
        throw Result::missingObject;
    for (int index : indexes)
    {
        TSFParameterBase* p = owner->getParameter(index);
        // An unknown index stops the loop here; parameters earlier in the list are already reset
        // and passed on.
        if (!p)
            throw Result::missingObject;
        p->setPlainAndGet(0.0);
        owner->parameterChanged(context, nullptr, index);
    }
}

} // namespace Tessera
