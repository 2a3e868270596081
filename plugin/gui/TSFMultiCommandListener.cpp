/*
 * Ties one menu item to one integer value of a parameter. Its update compares the rounded
 * parameter with the value, and select writes the value before passOn hands the choice on.
 */
#include "gui/TSFMultiCommandListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFMultiCommandListener::TSFMultiCommandListener(int index, int value, TSFPopupMenuItem* item)
    : ParameterItemListener(index, item), value(value)
{
}

void TSFMultiCommandListener::update(TSFControl* owner, TSFDrawContext*)
{
    check(parameterOf(owner).getPlainRounded() == value);
}

void TSFMultiCommandListener::select(TSFControl* owner, TSFDrawContext* context)
{
    parameterOf(owner).setPlainAndGet(value);
    passOn(owner, context);
}

} // namespace Tessera
