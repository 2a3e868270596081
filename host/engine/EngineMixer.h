#pragma once

#include "engine/MixerEffects.h"
#include "engine/OffsetRemover.h"
#include "engine/OutputGuard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace sonaro
{

class VAD;

/** The engine's mixer: one audio block of the engine device with two inputs
    and two outputs. It takes the microphone, measures it, runs it through
    the effects, mixes in the music and the listen-only audio from the link's
    rings for the headphones, and appends the virtual microphone's block to
    the link's ring.

    The mixer values are single words written by the message thread and read
    once per block. process runs on the audio thread and never allocates,
    locks or calls the system (the rings are lock-free). Nothing that is not a finite
    number, and nothing beyond full scale, leaves it (OutputGuard), and an offset the
    effects hold is removed (OffsetRemover). Blocks longer than
    maxBlockFrames are mixed in parts. */
class EngineMixer
{
public:
    /** The frames of one link scratch block (0x16000 bytes of 32-bit stereo). */
    static constexpr int maxBlockFrames = 0x16000 / 8;
    /** The virtual microphone's limit: never the most negative 32-bit value. */
    static constexpr double micSampleLimit = 2147483646.0;

    explicit EngineMixer(VAD& link);

    /** Before the device starts (no audio running): the safety stages' time
        constants follow the device's rate. */
    void prepare(double sampleRate);

    /** Samples that were not finite numbers, from the effects or on an output,
        since the last call (any thread): made silent, and worth telling the user. */
    long long takeNonFiniteCount();

    void setMusicVolume(int v) { musicVolume.store(v, std::memory_order_relaxed); }
    void setMicVolume(int v) { micVolume.store(v, std::memory_order_relaxed); }
    void setNotMixVolume(int v) { notMixVolume.store(v, std::memory_order_relaxed); }
    void setMonitorVolume(int v) { monitorVolume.store(v, std::memory_order_relaxed); }
    void setRecordVolume(int v) { recordVolume.store(v, std::memory_order_relaxed); }
    /** Kept only when 1..100. */
    void setMicGain(int gain);
    /** 0 keep channels, 1 left feeds both, 2 right feeds both; others ignored. */
    void setMicChannelCopy(int copy);
    void setMonitor(bool on) { monitor.store(on, std::memory_order_relaxed); }
    void setStereoMix(bool on) { stereoMix.store(on, std::memory_order_relaxed); }

    int getMusicVolume() const { return musicVolume.load(std::memory_order_relaxed); }
    int getMicVolume() const { return micVolume.load(std::memory_order_relaxed); }
    int getNotMixVolume() const { return notMixVolume.load(std::memory_order_relaxed); }
    int getMonitorVolume() const { return monitorVolume.load(std::memory_order_relaxed); }
    int getRecordVolume() const { return recordVolume.load(std::memory_order_relaxed); }
    bool isMonitorOn() const { return monitor.load(std::memory_order_relaxed); }
    bool isStereoMixOn() const { return stereoMix.load(std::memory_order_relaxed); }
    int getMicGain() const { return micGain.load(std::memory_order_relaxed); }
    int getMicChannelCopy() const { return micChannelCopy.load(std::memory_order_relaxed); }
    double getMicPeakLeft() const { return peakLeft.load(std::memory_order_relaxed); }
    double getMicPeakRight() const { return peakRight.load(std::memory_order_relaxed); }

    /** Mixes one block: inputs (the microphone; a null channel leaves the
        voice as it was) and outputs (the headphones), n samples each; effects
        may be null (the voice then is silent after the effect stage). */
    void process(const float* const inputs[2], float* const outputs[2], int n, MixerEffects* effects);

private:
    void processPart(const float* const inputs[2], float* const outputs[2], int n, MixerEffects* effects);

    VAD& link;

    std::atomic<int> musicVolume {70}, micVolume {100}, notMixVolume {70}, monitorVolume {80},
        recordVolume {90}, micGain {1}, micChannelCopy {0};
    std::atomic<bool> monitor {true}, stereoMix {true};
    std::atomic<double> peakLeft {0.0}, peakRight {0.0};

    // Audio thread's own: the voice M, the processed voice E, the music U
    // (two channels each) and the interleaved link block.
    std::array<std::vector<float>, 2> voice, effected, musicBlock;
    std::vector<std::int32_t> scratch;
    // Audio thread's own: what the effects hand on, the headphones and the virtual
    // microphone each pass a safety stage.
    OutputGuard effectGuard, headphonesGuard, micGuard;
    // Audio thread's own: an offset the effects hold is removed after their guard.
    OffsetRemover effectOffset;
};

} // namespace sonaro
