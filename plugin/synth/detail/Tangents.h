#pragma once

namespace Tessera::detail
{

/** k[i] = tan(warp[i]) for the first `count` warps, in double precision within 1 ulp. Works
    on two values at a time where the processor allows, so a batch costs well under one
    scalar call each. */
void tangents(const float* warp, double* k, int count);

} // namespace Tessera::detail
