#pragma once

namespace sonaro
{

/** Removes an offset an effect holds on its output (DC), so that no constant level
    reaches the headphones or the virtual microphone: a first-order high-pass at
    cutoffHz per channel, y[n] = g·(x[n] − x[n−1]) + R·y[n−1] with R = e^(−2π·fc/fs)
    and g = (1 + R)/2, which passes the highest frequency at exactly unity gain.

    At 10 Hz an offset decays with a time constant of 1/(2π·10) s ≈ 16 ms: a full-scale
    step is below −40 dBFS within 74 ms, and a voice (above 80 Hz) loses less than
    0.07 dB. The state is kept in double precision.

    prepare() on any thread while no audio runs; process() on the audio thread only:
    it never allocates, locks or calls the system. Inputs must be finite. */
class OffsetRemover
{
public:
    static constexpr double cutoffHz = 10.0;

    /** The coefficients follow the device's rate (48 kHz until told); the state is cleared. */
    void prepare(double sampleRate);

    /** Filters n samples of two channels in place; a null channel is skipped. */
    void process(float* const channels[2], int n);

private:
    double r = 0.0, g = 0.0;
    double previousIn[2] {}, previousOut[2] {};
};

} // namespace sonaro
