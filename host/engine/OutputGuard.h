#pragma once

#include <atomic>

namespace sonaro
{

/** The safety stage in front of every output that reaches someone's ears: the
    headphones and the virtual microphone. Whatever an effect hands on, what leaves
    here is finite and within full scale:
    - a sample that is not a finite number becomes silence (and is counted, so the
      page can tell the user once);
    - a peak limiter, stereo-linked, with an instant attack and a releaseMs release,
      keeps every sample within ceiling; a last clamp makes that exact. A signal
      that stays within the ceiling passes unchanged, sample for sample.

    prepare() on any thread while no audio runs; process() on the audio thread only:
    it never allocates, locks or calls the system. */
class OutputGuard
{
public:
    static constexpr float ceiling = 0.98855f; ///< -0.1 dBFS (10^(-0.1/20) = 0.988553)
    static constexpr double releaseMs = 60.0;

    /** The release follows the device's rate (48 kHz until told). */
    void prepare(double sampleRate);

    /** Guards n samples of two channels in place; a null channel is skipped. */
    void process(float* const channels[2], int n);

    /** Non-finite samples seen since the last call (any thread). */
    long long takeNonFiniteCount() { return nonFinite.exchange(0, std::memory_order_relaxed); }

private:
    // Audio thread's: the gain recovered per sample, and the limiter's gain now.
    float releaseStep = float(1000.0 / (releaseMs * 48000.0));
    float gain = 1.0f;
    std::atomic<long long> nonFinite {0};
};

} // namespace sonaro
