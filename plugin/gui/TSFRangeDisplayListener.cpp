/*
 * Rewrites its item's label each time the menu is about to show, so the line carries the
 * parameter's current text, for example "Smooth = 0.50". Choosing the line changes nothing here.
 */
#include "gui/TSFRangeDisplayListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFRangeDisplayListener::TSFRangeDisplayListener(int index, std::string name,
                                                 TSFPopupMenuItem* item)
    : ParameterItemListener(index, item), name(std::move(name))
{
}

void TSFRangeDisplayListener::update(TSFControl* owner, TSFDrawContext*)
{
    TSFParameterBase& p = parameterOf(owner);
    if (item)
        item->setLabel((name.empty() ? p.getName() : name) + " = " + p.getDisplay());
}

} // namespace Tessera
