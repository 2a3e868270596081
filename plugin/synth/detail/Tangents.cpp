#include "synth/detail/Tangents.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <sleef.h>
#else
#include <cmath>
#endif

namespace Tessera::detail
{

void tangents(const float* warp, double* k, int count)
{
#if defined(__SSE2__)
    // SLEEF's two-lane tangent (it picks the best variant for the processor at first use).
    // A last odd value goes through the same function, so a value's tangent does not depend
    // on where it falls in the batch.
    int i = 0;
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(k + i, Sleef_tand2_u10(_mm_set_pd(warp[i + 1], warp[i])));
    if (i < count)
        k[i] = _mm_cvtsd_f64(Sleef_tand2_u10(_mm_set1_pd(warp[i])));
#else
    for (int i = 0; i < count; ++i)
        k[i] = std::tan(double(warp[i]));
#endif
}

} // namespace Tessera::detail
