#pragma once

#include "params/TSFScaler.h"
#include "params/TSFStdParameter.h"

#include <memory>

namespace Tessera
{

/** A float parameter whose conversions, display and parse a shared scaler may
    replace (a logarithmic frequency, a power-of-two divisor shown as a fraction).
    Without a scaler it behaves as TSFStdParameter<float>. */
class TSFScaledFloat : public TSFStdParameter<float>
{
public:
    TSFScaledFloat(int index, float defaultValue, float min, float max, const char* name = nullptr,
                   const char* unit = nullptr, const char* displayFormat = nullptr,
                   const char* scanFormat = nullptr, std::uint32_t flags = 0);

    void setScaler(std::shared_ptr<const TSFScaler> newScaler) { scaler = std::move(newScaler); }
    const std::shared_ptr<const TSFScaler>& getScaler() const { return scaler; }

    std::unique_ptr<TSFParameterBase> clone() const override;
    float toPlain(float n) const override;
    float toNormalized(float value) const override;
    /** With a scaler: the scaler's display of value (held in the range; NaN counts
        as the minimum), then the unit. */
    std::string formatValue(double value) const override;
    std::string getDisplay() const override;
    bool setFromDisplay(const char* text) override;

protected:
    TSFScaledFloat(const TSFScaledFloat&) = default;
    /** Also takes the scaler: a value means what its conversion says. */
    void assignFrom(const TSFStdParameter<float>& other) override;

private:
    std::shared_ptr<const TSFScaler> scaler;
};

} // namespace Tessera
