/*
 * Turns separate float channels into a complete WAV image in memory and can save it to disk. All
 * sizes are computed from the frame and channel counts before the first append, so no header field
 * is patched afterwards. writeFile adds only the disk step to toBytes, so both yield the same
 * bytes.
 */
#include "tools/vsthost/WavWriter.h"

#include <cstring>
#include <fstream>

namespace Tessera
{
namespace
{
void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putId(std::vector<std::uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}
} // namespace

std::vector<std::uint8_t> WavWriter::toBytes(const WavAudio& audio)
{
    const auto channels = static_cast<std::uint32_t>(audio.channels.size());
    const auto frames = static_cast<std::uint32_t>(audio.frames());
    const std::uint32_t dataBytes = frames * channels * 4;

    std::vector<std::uint8_t> out;
    // The headers take 12 + 26 + 12 + 8 = 58 bytes; the RIFF size leaves out its own 8-byte
    // prefix, so it is 50 + dataBytes.
    out.reserve(58 + dataBytes);
    putId(out, "RIFF");
    put32(out, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, 18);
    put16(out, 3); // IEEE float
    put16(out, channels);
    put32(out, audio.sampleRate);
    put32(out, audio.sampleRate * channels * 4);
    put16(out, channels * 4);
    put16(out, 32);
    put16(out, 0); // no extension
    putId(out, "fact");
    put32(out, 4);
    put32(out, frames);
    putId(out, "data");
    put32(out, dataBytes);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
        for (const auto& channel : audio.channels)
        {
            const float value = frame < channel.size() ? channel[frame] : 0.0f;
            std::uint32_t raw;
            // Copying the bits lets put32 emit them by shifts, low byte first whatever the host's
            // byte order.
            std::memcpy(&raw, &value, 4);
            put32(out, raw);
        }
    return out;
}

WavResult WavWriter::writeFile(const std::string& path, const WavAudio& audio)
{
    const std::vector<std::uint8_t> bytes = toBytes(audio);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return WavResult::cannotWrite;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failure that appears only then still reaches the check
    // below.
    file.close();
    return file ? WavResult::ok : WavResult::cannotWrite;
}

} // namespace Tessera
