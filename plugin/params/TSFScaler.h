#pragma once

#include <string>

namespace Tessera
{

class TSFScaledFloat;

/** Replaces a scaled parameter's conversions between normalised and plain values,
    and its display and parse. This base class converts linearly over the
    parameter's range, displays with its display format and parses with its scan
    format, as the parameter would without a scaler. Shared between parameters
    through std::shared_ptr; made and released on the user-interface thread. */
class TSFScaler
{
public:
    /** The limits describe the plain range the scaler is made for; informative. */
    TSFScaler(float lowerLimit, float upperLimit) : lower(lowerLimit), upper(upperLimit) {}
    virtual ~TSFScaler() = default;

    TSFScaler(const TSFScaler&) = delete;
    TSFScaler& operator=(const TSFScaler&) = delete;

    virtual float toPlain(const TSFScaledFloat& parameter, float n) const;
    virtual float toNormalized(const TSFScaledFloat& parameter, float value) const;
    /** Display text of value (not necessarily the parameter's current one), no unit. */
    virtual std::string display(const TSFScaledFloat& parameter, float value) const;
    /** Reads text and sets the parameter; answers whether it did. */
    virtual bool parse(TSFScaledFloat& parameter, const char* text) const;

    float getLowerLimit() const { return lower; }
    float getUpperLimit() const { return upper; }

private:
    float lower;
    float upper;
};

} // namespace Tessera
