#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace sonaro
{

/** The two treatments of the music on the link thread: vocal removal
    ("消除人声") and ducking under the voice ("闪避").

    The switches are written by the message thread and the voice level by the
    audio callback, each a single word read once per block; everything else
    belongs to the link thread. The filter state and the level history live
    as long as the object (the process), across engine starts. */
class MusicTreatments
{
public:
    /** Samples (not frames) the vocal-removal work buffer holds. */
    static constexpr std::size_t workSamples = 4096;

    void setVocalCut(bool on) { vocalCut.store(on, std::memory_order_relaxed); }
    void setDodge(bool on) { dodge.store(on, std::memory_order_relaxed); }
    bool isVocalCutOn() const { return vocalCut.load(std::memory_order_relaxed); }
    bool isDodgeOn() const { return dodge.load(std::memory_order_relaxed); }

    /** The voice's peak (mic peak left) of the latest audio block. Audio
        thread. */
    void setVoiceLevel(double level) { voiceLevel.store(level, std::memory_order_relaxed); }
    double getVoiceLevel() const { return voiceLevel.load(std::memory_order_relaxed); }

    /** Runs the switched-on treatments over one music block in place
        (interleaved left, right). False, with the block untouched, when vocal
        removal is on and the block is larger than its work buffer: the caller
        then drops it. Link thread. */
    bool process(std::int32_t* samples, std::size_t count);

    /** Vocal removal over count samples (count / 2 frames): each frame
        becomes y = HP(L − R) − LP(L), clamped to ±2147483646 and truncated,
        on both channels. count is at most workSamples. */
    void removeVocals(std::int32_t* samples, std::size_t count);

    /** Ducking: records the scaled voice level in the history and multiplies
        every sample by the gain (1 − voice level with vocal removal on, or 0
        above 0.9; 1 − the history's mean with it off), truncating toward
        zero. */
    void duck(std::int32_t* samples, std::size_t count);

private:
    struct Cascade
    {
        std::array<double, 6> state {}; // s1, s2 per section
        double run(const double (&coefficients)[3][6], double x);
    };

    std::atomic<bool> vocalCut {false};
    std::atomic<bool> dodge {false};
    std::atomic<double> voiceLevel {0.0};

    std::array<double, 50> levelHistory {};
    int historyIndex = 0;
    Cascade highPass;
    Cascade lowPass;
    std::array<std::int32_t, workSamples> work {};
};

} // namespace sonaro
