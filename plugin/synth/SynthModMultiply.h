#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthEventList.h"
#include "synth/SynthModCombiner.h"

#include <cstdint>

namespace Tessera
{

/** Output = amount x input; with the invert input at 0.5 or more, -(amount x input) for a
    bipolar input source, else (1 - input) x amount. A value is sent only when it changes. */
class SynthModMultiply : public SynthModCombiner
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMMU");
    enum Input
    {
        inputValue = 0,
        inputAmount = 1,
        inputInvert = 2,
    };

    SynthModMultiply();

    void activate() override;
    SynthEventList* getEvents(int output) override;

private:
    float input_ = 0.0f;
    float amount_ = 0.0f;
    bool inverted_ = false;
    SynthChangedValue changed_;
};

} // namespace Tessera
