#pragma once

#include "tools/vsthost/WavAudio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessera
{

/**
 * Reads RIFF/WAVE files of 16-, 24- or 32-bit integer PCM or 32-bit float
 * samples (plain or extensible format) into float channels; integers are
 * scaled to -1..1. Chunks may come in any order; unknown chunks are skipped.
 * A data chunk cut short by the end of the file gives the whole frames that
 * are there. Nothing outside the given bytes is read.
 */
class WavReader
{
public:
    static constexpr int maxChannels = 64;

    static WavResult read(const std::vector<std::uint8_t>& bytes, WavAudio& audio);
    static WavResult readFile(const std::string& path, WavAudio& audio);
};

} // namespace Tessera
