/*
 * Adds optional tables to a linked parameter; where the table concerned is not set, a conversion
 * falls back to the base class. A value table is addressed by position: toPlain turns a normalised
 * value into an index, and tableIndexOf finds the entry for a plain value, serving both
 * toNormalized and text input. Display strings have their own index, taken from the normalised
 * value, so their count may differ from the value table's. Parsed text ends in setPlain, so linked
 * slaves follow.
 */
#include "params/LookupScaledFloat.h"

#include "params/detail/NumberFormat.h"
#include "params/detail/ParameterMath.h"

#include <cmath>
#include <cstring>

namespace Tessera
{

LookupScaledFloat::LookupScaledFloat(int index, float defaultValue, float min, float max,
                                     const char* name, const char* unit, const char* displayFormat,
                                     const char* scanFormat, std::uint32_t flags)
    : LinkedParameter(index, defaultValue, min, max, name, unit, displayFormat, scanFormat, flags)
{
}

LookupScaledFloat::LookupScaledFloat(const LookupScaledFloat& other)
    : LinkedParameter(other), valueTable(other.valueTable), displayStrings(other.displayStrings),
      unitSuffix(other.unitSuffix)
{
}

std::unique_ptr<TSFParameterBase> LookupScaledFloat::clone() const
{
    return std::unique_ptr<TSFParameterBase>(new LookupScaledFloat(*this));
}

void LookupScaledFloat::assignFrom(const TSFStdParameter<float>& other)
{
    LinkedParameter::assignFrom(other);
    // Valid only when other really is of this class, which the caller has to have established.
    const auto& o = static_cast<const LookupScaledFloat&>(other);
    valueTable = o.valueTable;
    displayStrings = o.displayStrings;
    unitSuffix = o.unitSuffix;
}

float LookupScaledFloat::toPlain(float n) const
{
    if (valueTable.empty())
        return LinkedParameter::toPlain(n);
    const double last = static_cast<double>(valueTable.size() - 1);
    // Four entries and n = 0.5 give floor(3 * 0.5 + 0.5) = 2; the clamp keeps the index inside the
    // table.
    const auto i = static_cast<std::size_t>(std::floor(last * detail::clampUnit(n) + 0.5));
    return valueTable[i];
}

std::size_t LookupScaledFloat::tableIndexOf(float value) const
{
    const std::size_t last = valueTable.size() - 1;
    // Written as a negation so that NaN also lands on the first entry. The table must not be empty
    // here, or size() - 1 wraps.
    if (!(value >= valueTable[0]))
        return 0;
    if (value > valueTable[last])
        return last;
    for (std::size_t i = 0; i < last; ++i)
    {
        if (valueTable[i] <= value && value < valueTable[i + 1])
        {
            const float mid = (valueTable[i] + valueTable[i + 1]) / 2.0f;
            return value >= mid ? i + 1 : i;
        }
    }
    return last;
}

float LookupScaledFloat::toNormalized(float value) const
{
    if (valueTable.empty())
        return LinkedParameter::toNormalized(value);
    // A single entry would divide 0 by 0 below.
    if (valueTable.size() == 1)
        return 0.0f;
    return static_cast<float>(tableIndexOf(value)) / static_cast<float>(valueTable.size() - 1);
}

std::string LookupScaledFloat::getDisplay() const
{
    if (displayStrings.empty())
        return LinkedParameter::getDisplay();
    const double last = static_cast<double>(displayStrings.size() - 1);
    const auto i =
        static_cast<std::size_t>(std::floor(detail::clampUnit(getNormalized()) * last + 0.5));
    const char* text = displayStrings[i];
    return text ? std::string(text) : std::string();
}

bool LookupScaledFloat::setFromDisplay(const char* text)
{
    if (valueTable.empty())
        return LinkedParameter::setFromDisplay(text);
    double v = 0.0;
    if (!detail::NumberFormat::scan(text, "%f", v) || std::isnan(v))
        return false;
    const char* suffix = text + std::strspn(text, " -+.0123456789");
    if (*suffix != '\0' && unitSuffix)
        v *= unitSuffix(suffix);
    // The callback's factor can bring in a NaN after the first check.
    if (std::isnan(v))
        return false;
    // Clamped while still a double, so a huge number is never narrowed to float.
    setPlain(valueTable[tableIndexOf(static_cast<float>(
        detail::clampBetween(v, double(valueTable.front()), double(valueTable.back()))))]);
    return true;
}

} // namespace Tessera
