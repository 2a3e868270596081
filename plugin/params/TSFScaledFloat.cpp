/*
 * Sends a float parameter's conversions, display and parsing to its scaler when it has one, and
 * otherwise to the linear and format-string functions of the base class. The inherited
 * setNormalized and getNormalized reach the scaler through the virtual toPlain and toNormalized,
 * so they need no version here.
 */
#include "params/TSFScaledFloat.h"

#include "params/detail/ParameterMath.h"

#include <cmath>

namespace Tessera
{

TSFScaledFloat::TSFScaledFloat(int index, float defaultValue, float min, float max,
                               const char* name, const char* unit, const char* displayFormat,
                               const char* scanFormat, std::uint32_t flags)
    : TSFStdParameter<float>(index, defaultValue, min, max, name, unit, displayFormat, scanFormat,
                             flags)
{
}

std::unique_ptr<TSFParameterBase> TSFScaledFloat::clone() const
{
    return std::unique_ptr<TSFParameterBase>(new TSFScaledFloat(*this));
}

void TSFScaledFloat::assignFrom(const TSFStdParameter<float>& other)
{
    TSFStdParameter<float>::assignFrom(other);
    // The cast holds because copyFrom compares the exact classes before it calls this.
    scaler = static_cast<const TSFScaledFloat&>(other).scaler;
}

float TSFScaledFloat::toPlain(float n) const
{
    return scaler ? scaler->toPlain(*this, n) : linearToPlain(n);
}

float TSFScaledFloat::toNormalized(float value) const
{
    return scaler ? scaler->toNormalized(*this, value) : linearToNormalized(value);
}

std::string TSFScaledFloat::formatValue(double value) const
{
    if (!scaler)
        return TSFStdParameter<float>::formatValue(value);
    // The scaler is handed a number within the range: in 0 to 100, 1e9 becomes 100 and NaN becomes
    // 0.
    value = std::isnan(value) ? getMin() : detail::clampBetween(value, getMin(), getMax());
    return scaler->display(*this, static_cast<float>(value)) + getUnit();
}

std::string TSFScaledFloat::getDisplay() const
{
    return scaler ? scaler->display(*this, getValue()) : printValue(getValue());
}

bool TSFScaledFloat::setFromDisplay(const char* text)
{
    return scaler ? scaler->parse(*this, text) : scanAndSetPlain(text);
}

} // namespace Tessera
