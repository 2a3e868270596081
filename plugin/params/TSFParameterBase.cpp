/*
 * Supplies the default rounded getters and the modified level that parameter classes share.
 */
#include "params/TSFParameterBase.h"

#include "params/TSFParameterOwner.h"
#include "params/detail/ParameterMath.h"

#include <algorithm>

namespace Tessera
{

std::int32_t TSFParameterBase::getMinRounded() const
{
    return detail::roundHalfUp(getMin());
}

std::int32_t TSFParameterBase::getMaxRounded() const
{
    return detail::roundHalfUp(getMax());
}

std::int32_t TSFParameterBase::getPlainRounded() const
{
    return detail::roundHalfUp(getPlain());
}

void TSFParameterBase::markModified(bool raise)
{
    // The level stays within 0..2: after three raises it is 2, and one lowering then gives 1. The
    // owner is told even when the level did not move.
    modifiedLevel = raise ? std::min(modifiedLevel + 1, 2) : std::max(modifiedLevel - 1, 0);
    if (owner)
        owner->markModified(raise);
}

} // namespace Tessera
