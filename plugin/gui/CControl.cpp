/*
 * Turns wheel steps into a clamped value change: 0.95 plus one 0.1 step gives 1.0.
 */
#include "gui/CControl.h"

#include <algorithm>

namespace Tessera
{

bool CControl::onWheel(const CMouseEvent&, int steps)
{
    if (wheelInc <= 0.0f)
        return false;
    setValue(std::clamp(value + steps * wheelInc, 0.0f, 1.0f));
    reportChange();
    return true;
}

} // namespace Tessera
