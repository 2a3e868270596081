/*
 * Converts amplitude to decibels by table lookup, and decibels to a place along the meter by
 * linear interpolation between scale edges. The table is built on first use and only read after
 * that.
 */
#include "gui/TSFMeterIndex.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Tessera
{
namespace
{

const std::array<float, 257>& decibelTable()
{
    static const std::array<float, 257> table = []
    {
        std::array<float, 257> t{};
        for (int k = 0; k <= 256; ++k)
            t[std::size_t(k)] = float(20.0 * std::log10(1.0 + k / 256.0));
        return t;
    }();
    return table;
}

} // namespace

double TSFMeterIndex::position(double db)
{
    static constexpr double edges[7] = {-96.0, -48.0, -36.0, -24.0, -12.0, -6.0, 0.0};
    if (db <= edges[0])
        return 0.0;
    if (db >= edges[6])
        return 1.0;
    int segment = 0;
    // The range checks above keep segment at 5 or less. -30 dB stops in segment 2 (-36 to -24)
    // with within 0.5, giving 2.5 / 6.
    while (db > edges[segment + 1])
        ++segment;
    const double within = (db - edges[segment]) / (edges[segment + 1] - edges[segment]);
    return (segment + within) / 6.0;
}

float TSFMeterIndex::amplitudeToDecibels(float amplitude)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &amplitude, sizeof bits);
    bits &= 0x7FFFFFFFu; // the level's size only
    if (bits <= 0x3389705Fu)
        return -144.0f;
    const int exponent = int(bits >> 23) - 127;
    const std::uint32_t mantissa = bits & 0x7FFFFFu;
    const std::size_t i = mantissa >> 15;
    const float f = float(mantissa & 0x7FFFu);
    const auto& t = decibelTable();
    // The last factor is about 1/32767, so f runs from 0 to 1 between neighbouring entries. i is
    // at most 255, so i + 1 stays inside the 257 entries. For 0.5 the exponent is -1 and the
    // mantissa 0, giving -6.0206.
    return float(exponent) * 6.0206f + t[i] + (t[i + 1] - t[i]) * f * 3.0518509e-5f;
}

} // namespace Tessera
