#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModCombiner.h"

#include <cstdint>

namespace Tessera
{

/** Sums up to 16 control terms. Term k has a value input at index 2k and an invert input at
    2k + 1; an inverted term contributes -value (bipolar source) or 1 - value. Clamp mode bit
    1 limits the sum to at most 1.0 and at least -1.0 (with bit 2) or 0.0 (without). */
class SynthModAdd : public SynthModCombiner
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMAD");
    static constexpr int maxTerms = 16;
    static constexpr int clampOn = 1;
    static constexpr int clampBipolar = 2;

    SynthModAdd();

    /** Declares `terms` terms (at most 16) and the clamp mode; declares the output. */
    void setUp(int terms, int clampMode);

    SynthEventList* getEvents(int output) override;

protected:
    void onConnectingOutput(int output) override;

private:
    int terms_ = 0;
    int clampMode_ = 0;
    float values_[maxTerms] = {};
    bool inverted_[maxTerms] = {};
    char names_[2 * maxTerms][24] = {};
};

} // namespace Tessera
