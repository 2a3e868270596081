#pragma once

#include "params/LinkedParameter.h"

#include <functional>
#include <span>
#include <string_view>

namespace Tessera
{

/** A linked parameter that may take its values from a table (a value table to
    snap to, a table of display strings). Without tables it behaves exactly as
    LinkedParameter. The tables are not copied: they must outlive the parameter
    and its clones (static tables). */
class LookupScaledFloat : public LinkedParameter
{
public:
    /** Answers the factor for a unit suffix typed after a number ("k" -> 1000). */
    using UnitSuffixCallback = std::function<float(std::string_view suffix)>;

    LookupScaledFloat(int index, float defaultValue, float min, float max,
                      const char* name = nullptr, const char* unit = nullptr,
                      const char* displayFormat = nullptr, const char* scanFormat = nullptr,
                      std::uint32_t flags = 0);

    /** Values in ascending order; an empty span removes the table. */
    void setValueTable(std::span<const float> values) { valueTable = values; }
    /** Display texts spread evenly over the normalised range; null entries show as
        empty text. */
    void setDisplayStrings(std::span<const char* const> strings) { displayStrings = strings; }
    void setUnitSuffixCallback(UnitSuffixCallback callback) { unitSuffix = std::move(callback); }

    std::unique_ptr<TSFParameterBase> clone() const override;
    bool hasLookup() const override { return true; }

    /** With a value table of length L: table[floor((L - 1) * n + 0.5)], n held in
        [0, 1] (NaN as 0). */
    float toPlain(float n) const override;
    /** With a value table: the index of the table entry nearest below value, moved
        up one at or above the midpoint to the next entry, over L - 1. */
    float toNormalized(float value) const override;
    /** With display strings: strings[floor(n * (S - 1) + 0.5)] of the current
        normalised value n. */
    std::string getDisplay() const override;
    /** With a value table: the text is read as a float; a suffix (from the first
        character that is not a blank, '-', '+', '.' or digit) is passed to the
        unit-suffix callback, when set, and the value multiplied by its answer; the
        value is then snapped to the table. */
    bool setFromDisplay(const char* text) override;

protected:
    LookupScaledFloat(const LookupScaledFloat& other);
    /** Also takes the tables and the callback. */
    void assignFrom(const TSFStdParameter<float>& other) override;

private:
    std::size_t tableIndexOf(float value) const;

    std::span<const float> valueTable;
    std::span<const char* const> displayStrings;
    UnitSuffixCallback unitSuffix;
};

} // namespace Tessera
