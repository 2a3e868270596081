/*
 * Rewrites the item's label from the parameter at each update, with the parameter's own name when
 * none was given. The space after ON keeps both words three characters long.
 */
#include "gui/TSFOnOffDisplayListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFOnOffDisplayListener::TSFOnOffDisplayListener(int index, std::string name,
                                                 TSFPopupMenuItem* item)
    : ParameterItemListener(index, item), name(std::move(name))
{
}

void TSFOnOffDisplayListener::update(TSFControl* owner, TSFDrawContext*)
{
    TSFParameterBase& p = parameterOf(owner);
    if (item)
        item->setLabel((name.empty() ? p.getName() : name) + " = " +
                       (p.getNormalized() >= 0.5f ? "ON " : "OFF"));
}

} // namespace Tessera
