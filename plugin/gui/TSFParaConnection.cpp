/*
 * Removes the first entry for a control and keeps the others in their order.
 */
#include "gui/TSFParaConnection.h"

#include <algorithm>

namespace Tessera
{

bool TSFParaConnection::remove(TSFControl* control)
{
    auto it = std::find(controls.begin(), controls.end(), control);
    if (it == controls.end())
        return false;
    controls.erase(it);
    return true;
}

} // namespace Tessera
