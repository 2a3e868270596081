/*
 * Offers one fixed plain value as a menu item: update refreshes its label and check mark, select
 * stores the value and then passes the change on.
 */
#include "gui/TSFRangeParameterListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"
#include <cmath>
namespace Tessera
{

TSFRangeParameterListener::TSFRangeParameterListener(int index, float value, TSFPopupMenuItem* item)
    : ParameterItemListener(index, item), value(value)
{
}

void TSFRangeParameterListener::update(TSFControl* owner, TSFDrawContext*)
{
    TSFParameterBase& p = parameterOf(owner);
    if (item)
        item->setLabel(" " + p.formatValue(value));
    // A plain 0.125 becomes 12.5, rounds to 13 and gives 0.13, which doesn't match 0.125.
    const float rounded = float(std::round(p.getPlain() * 100.0) * 0.01);
    check(rounded == value);
}

void TSFRangeParameterListener::select(TSFControl* owner, TSFDrawContext* context)
{
    parameterOf(owner).setPlainAndGet(value);
    passOn(owner, context);
}

} // namespace Tessera
