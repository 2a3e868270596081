#include "synth/detail/BatchMath.h"

#if defined(RESONAUT_HAVE_SLEEF) && defined(__SSE2__)
#define RESONAUT_BATCH_SLEEF 1
#include <emmintrin.h>
#include <immintrin.h>
#include <sleef.h>
// SLEEF's header declares its four-lane AVX2 variants only when the whole file is compiled
// for AVX; this file stays baseline and calls them from code compiled for AVX2 after asking
// the processor, so their two declarations are repeated here for that code.
extern "C" __attribute__((target("avx2,fma"))) __m256d Sleef_tand4_u10avx2(__m256d);
extern "C" __attribute__((target("avx2,fma"))) __m256d Sleef_exp2d4_u10avx2(__m256d);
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
template <auto F> void inPairs(const float* x, double* y, int count, int i = 0)
{
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(y + i, F(_mm_set_pd(x[i + 1], x[i])));
    if (i < count)
        y[i] = _mm_cvtsd_f64(F(_mm_set1_pd(x[i])));
}

/** Processors with AVX2 and FMA take four values at a time through SLEEF's AVX2 variant: the
    same computation as the two-lane one the dispatcher picks for them, so the same results. */
bool fourLanes()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

/** Applies `F` to the values in fours; answers how many it took. */
template <auto F> __attribute__((target("avx2,fma"))) int inQuads(const float* x, double* y, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd(y + i, F(_mm256_cvtps_pd(_mm_loadu_ps(x + i))));
    return i;
}
#endif

} // namespace

void tangents(const float* warp, double* k, int count)
{
#if RESONAUT_BATCH_SLEEF
    inPairs<Sleef_tand2_u10>(warp, k, count,
                             fourLanes() ? inQuads<Sleef_tand4_u10avx2>(warp, k, count) : 0);
#else
    for (int i = 0; i < count; ++i)
        k[i] = std::tan(double(warp[i]));
#endif
}

void powersOfTwo(const float* exponent, double* power, int count)
{
#if RESONAUT_BATCH_SLEEF
    inPairs<Sleef_exp2d2_u10>(
        exponent, power, count,
        fourLanes() ? inQuads<Sleef_exp2d4_u10avx2>(exponent, power, count) : 0);
#else
    for (int i = 0; i < count; ++i)
        power[i] = std::exp2(double(exponent[i]));
#endif
}

} // namespace Tessera::detail
