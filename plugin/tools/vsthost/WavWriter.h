#pragma once

#include "tools/vsthost/WavAudio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessera
{

/**
 * Writes float channels as a 32-bit float RIFF/WAVE file: an 18-byte format
 * chunk (format 3), a "fact" chunk with the frame count, then the
 * interleaved little-endian samples. Channels shorter than the first are
 * padded with zeros.
 */
class WavWriter
{
public:
    static std::vector<std::uint8_t> toBytes(const WavAudio& audio);
    static WavResult writeFile(const std::string& path, const WavAudio& audio);
};

} // namespace Tessera
