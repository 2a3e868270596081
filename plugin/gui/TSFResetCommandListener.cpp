/*
 * Stores plain 0 and then passes the change on; it is given no item, so its menu text stays fixed.
 */
#include "gui/TSFResetCommandListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFResetCommandListener::TSFResetCommandListener(int index) : ParameterItemListener(index) {}

void TSFResetCommandListener::select(TSFControl* owner, TSFDrawContext* context)
{
    parameterOf(owner).setPlainAndGet(0.0);
    passOn(owner, context);
}

} // namespace Tessera
