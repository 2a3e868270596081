/*
 * Answers a selection by handing the owner and the drawing context straight to the base class's
 * passOn.
 */
#include "gui/TSFCommandItemListener.h"

#include "gui/TSFControl.h"
#include "params/TSFParameterBase.h"

namespace Tessera
{

TSFCommandItemListener::TSFCommandItemListener(int index) : ParameterItemListener(index) {}

void TSFCommandItemListener::select(TSFControl* owner, TSFDrawContext* context)
{
    passOn(owner, context);
}

} // namespace Tessera
