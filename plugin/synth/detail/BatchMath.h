#pragma once

namespace Tessera::detail
{

// Elementary functions over batches, in double precision within 1 ulp. They work on two
// values at a time where the processor allows, so a batch costs well under one scalar call
// per value; a value's result does not depend on where it falls in the batch.

/** k[i] = tan(warp[i]) for the first `count` warps. */
void tangents(const float* warp, double* k, int count);

/** power[i] = 2^exponent[i] for the first `count` exponents. */
void powersOfTwo(const float* exponent, double* power, int count);

} // namespace Tessera::detail
