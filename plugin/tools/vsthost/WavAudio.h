#pragma once

#include <cstdint>
#include <vector>

namespace Tessera
{

/** Result of reading or writing a WAV file. */
enum class WavResult
{
    ok,
    cannotOpen,        // the file could not be opened or read
    notWave,           // no RIFF/WAVE header
    noFormat,          // no complete "fmt " chunk
    unsupportedFormat, // not 16/24/32-bit PCM or 32-bit float, or implausible numbers
    noData,            // no "data" chunk
    cannotWrite,
};

/** Audio as our host handles it: one float vector per channel, all of one length. */
struct WavAudio
{
    std::uint32_t sampleRate = 0; // Hz
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

const char* describe(WavResult result);

} // namespace Tessera
