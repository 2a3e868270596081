#include "synth/detail/BatchMath.h"

#if defined(RESONAUT_HAVE_SLEEF) && defined(__SSE2__)
#define RESONAUT_BATCH_SLEEF 1
#include <emmintrin.h>
#include <sleef.h>
#else
#include <cmath>
#endif

namespace Tessera::detail
{
namespace
{

#if RESONAUT_BATCH_SLEEF
/** Applies SLEEF's two-lane `f` (it picks the best variant for the processor at first use)
    to pairs of values; a last odd value goes through the same function. */
template <auto F> void inPairs(const float* x, double* y, int count)
{
    int i = 0;
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(y + i, F(_mm_set_pd(x[i + 1], x[i])));
    if (i < count)
        y[i] = _mm_cvtsd_f64(F(_mm_set1_pd(x[i])));
}
#endif

} // namespace

void tangents(const float* warp, double* k, int count)
{
#if RESONAUT_BATCH_SLEEF
    inPairs<Sleef_tand2_u10>(warp, k, count);
#else
    for (int i = 0; i < count; ++i)
        k[i] = std::tan(double(warp[i]));
#endif
}

void powersOfTwo(const float* exponent, double* power, int count)
{
#if RESONAUT_BATCH_SLEEF
    inPairs<Sleef_exp2d2_u10>(exponent, power, count);
#else
    for (int i = 0; i < count; ++i)
        power[i] = std::exp2(double(exponent[i]));
#endif
}

} // namespace Tessera::detail
