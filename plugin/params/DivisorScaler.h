#pragma once

#include "params/TSFScaler.h"

namespace Tessera
{

/** A power-of-two scale for a tempo divisor from 1/16 to 16, shown and typed as a
    fraction: plain = 2^(8n - 4), so n = 0.5 is 1. */
class DivisorScaler : public TSFScaler
{
public:
    DivisorScaler() : TSFScaler(0.0625f, 16.0f) {}

    float toPlain(const TSFScaledFloat& parameter, float n) const override;
    float toNormalized(const TSFScaledFloat& parameter, float value) const override;
    /** "%2d/%2d": of the denominators 1, 2, 3, 4, 8, 16 the first with the smallest
        relative error |1 - round(d v) / (d v)|, over round(d v). */
    std::string display(const TSFScaledFloat& parameter, float value) const override;
    /** A number ("0.75") or a fraction with '/' or ':' ("3/4", "3:4"); a zero
        denominator is ignored (the number before it counts). Sets the value with
        setPlainAndGet. */
    bool parse(TSFScaledFloat& parameter, const char* text) const override;
};

} // namespace Tessera
