#pragma once

#include "resonaut/ResonautTempoSource.h"
#include "runtime/CommonResult.h"
#include "shell/TSFAudioEffectX.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Tessera
{

class ResFreqScaler;
class ResonautAlgorithm;

/** The Resonaut effect: its identity and channel layout from the embedded configuration,
    its 33 parameters and 19 factory programs, its algorithm, and a soft bypass that copies
    the first two inputs to the outputs.

    Threads as for TSFAudioEffectX; the bypass switch is one byte the host may set from any
    thread. */
class ResonautPlugin : public TSFAudioEffectX, private ResonautTempoSource
{
public:
    explicit ResonautPlugin(audioMasterCallback audioMaster);
    ~ResonautPlugin() override;

    /** effSetBypass: the host keeps calling process; answers true. */
    bool setBypass(bool onOff) override;
    bool isBypassed() const { return bypassed.load(std::memory_order_relaxed) != 0; }

    void process(float** inputs, float** outputs, VstInt32 frames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;

    /** The algorithm once set up; null before. */
    ResonautAlgorithm* getResonautAlgorithm() const;
    /** The frequency scale CutOff and its shadow share (the editor draws with it). */
    const std::shared_ptr<const ResFreqScaler>& getFrequencyScaler() const
    {
        return frequencyScaler;
    }

protected:
    CommonResult setUp() override;
    /** Builds the factory bank and sets the program and host parameter counts. */
    CommonResult createPrograms();

private:
    /** Time information with the tempo wanted, from the host callback. */
    HostTempo hostTempo() override;
    /** The modulation history and the level meters, which only the editor shows, are fed
        while it is open. Audio thread. */
    void followEditor();
    /** Channels 0 and 1 copied (or added) from input to output as they are. */
    void bypassBlock(float** inputs, float** outputs, VstInt32 frames, bool accumulate) const;

    std::atomic<std::uint8_t> bypassed{0};
    std::shared_ptr<const ResFreqScaler> frequencyScaler;
};

} // namespace Tessera
