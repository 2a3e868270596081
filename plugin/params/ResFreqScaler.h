#pragma once

#include "params/TSFScaler.h"

namespace Tessera
{

/** A logarithmic frequency scale: plain = 22.05 Hz * 990^n (a thousandth of the
    22050 Hz reference times 990^n), so n = 0 is 22.05 Hz and n = 1 is 21829.5 Hz;
    the parameter's own range then clamps. */
class ResFreqScaler : public TSFScaler
{
public:
    static constexpr double referenceFrequency = 22050.0;
    static constexpr double spread = 990.0;

    ResFreqScaler() : TSFScaler(20.0f, 20000.0f) {}

    float toPlain(const TSFScaledFloat& parameter, float n) const override;
    /** ln(v / 22.05) / ln(990), held in [0, 1]. */
    float toNormalized(const TSFScaledFloat& parameter, float value) const override;
};

} // namespace Tessera
