#pragma once

namespace Tessera
{

/** The level meter's scale: six equal segments for -96 to -48, -48 to -36, -36 to -24,
    -24 to -12, -12 to -6 and -6 to 0 dB, linear within each; below -96 dB 0, above 0 dB 1.
    And the runtime's table-driven amplitude to decibel conversion. */
class TSFMeterIndex
{
public:
    /** Position 0.0-1.0 along the meter for a level in dB. */
    static double position(double decibels);
    /** 20 log10(amplitude) from the float's exponent and a 257-entry table over the top
        8 mantissa bits; -144 dB for amplitudes up to 6.4e-8 (bit pattern 0x3389705F). */
    static float amplitudeToDecibels(float amplitude);
};

} // namespace Tessera
