#pragma once

namespace Tessera::detail
{

/** float(sin(2 pi * phase)) for a phase in turns, as the C library's double sine rounds it to
    float, at a fraction of its cost: phases in [0, 1] are reduced to a quarter turn and
    evaluated by double polynomials within an ulp of double, whose rounding to float is the
    library's. Other phases go to the library. */
float sineOfTurns(float phase);

} // namespace Tessera::detail
