#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModSource.h"

#include <cstdint>

namespace Tessera
{

/** Hands one control signal to up to 32 destinations: the first pull of a block (on any
    output) pulls the input once, and every output answers that same list. */
class SynthModSplit : public SynthModSource, public SynthModDest
{
public:
    static constexpr std::uint32_t typeCode = fourCC("SMSP");

    SynthModSplit();

    /** Declares `outputs` outputs named "Output 0", "Output 1", ... (at most 32). */
    void setUp(int outputs);

    void blockStart(int frames) override;
    SynthEventList* getEvents(int output) override;

protected:
    CommonResult onOutputsRequested(int blockSize, float sampleRate) override;
    void onInputsGranted() override;
    void onConnectingOutput(int output) override;

private:
    bool pulled_ = false;
    SynthEventList* events_ = nullptr;
    char names_[maxOutputs][24] = {};
};

} // namespace Tessera
