#pragma once

#include "params/TSFScaler.h"

namespace Tessera
{

/** A level scale in dB for level controls: the lower half of the normalised range
    is logarithmic (6 dB per halving of n), the upper half linear at 24 dB per unit;
    the pieces meet at -6 dB for n = 0.5, and n = 1 is +6 dB. n <= 0 is -96 dB. */
class LevelScaler : public TSFScaler
{
public:
    /** 6 / log10(2): 6 dB per halving of n, not the 20 of an amplitude ratio. */
    static constexpr double dbPerDecade = 19.93;

    LevelScaler() : TSFScaler(-96.0f, 6.0f) {}

    float toPlain(const TSFScaledFloat& parameter, float n) const override;
    /** v >= -6: (v + 18) / 24; below: 10^(v / 19.93); held in [0, 1]. */
    float toNormalized(const TSFScaledFloat& parameter, float value) const override;
};

} // namespace Tessera
