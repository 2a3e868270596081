/*
 * Links one item of an on/off pair to a parameter. At 0.5 the item with target 1 is checked and
 * one with any other target is not. On select, the parameter is written before passOn runs.
 */
#include "gui/TSFOnOffParameterListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFOnOffParameterListener::TSFOnOffParameterListener(int index, int target, TSFPopupMenuItem* item)
    : ParameterItemListener(index, item), target(target)
{
}

void TSFOnOffParameterListener::update(TSFControl* owner, TSFDrawContext*)
{
    check((parameterOf(owner).getNormalized() >= 0.5f) == (target == 1));
}

void TSFOnOffParameterListener::select(TSFControl* owner, TSFDrawContext* context)
{
    parameterOf(owner).setNormalized(target == 1 ? 1.0f : 0.0f);
    passOn(owner, context);
}

} // namespace Tessera
