/*
 * Turns the bytes of a RIFF/WAVE file into one float vector per channel. read walks the chunks
 * once, noting the format fields and where the first data chunk lies, and decodes only after the
 * walk, so the two may come in either order. The format is judged before missing data is reported.
 * audio is changed only when the result is ok.
 */
#include "tools/vsthost/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace Tessera
{
namespace
{
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Building the value byte by byte makes it independent of the machine's byte order and of
// alignment. The 32-bit unsigned result lets le32 shift the upper half.
std::uint32_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t le32(const std::uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

bool isId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// read has already limited the combinations, so the default case is 32-bit PCM. The divisors are
// the size of the most negative integer, which therefore gives exactly -1.
float sampleAt(const std::uint8_t* p, std::uint16_t format, std::uint16_t bits)
{
    if (format == formatFloat)
    {
        const std::uint32_t raw = le32(p);
        float value;
        std::memcpy(&value, &raw, 4);
        return value;
    }
    switch (bits)
    {
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
    case 24:
    {
        // Sign-extend the 24-bit value through the top of a 32-bit word.
        const auto raw =
            static_cast<std::int32_t>(le16(p) << 8 | static_cast<std::uint32_t>(p[2]) << 24);
        // Bytes 00 00 C0 make the word 0xC0000000; shifted down by 8 that is -4194304, and divided
        // by 8388608 it gives -0.5.
        return static_cast<float>(raw >> 8) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(p))) /
                                  2147483648.0);
    }
}
} // namespace

WavResult WavReader::read(const std::vector<std::uint8_t>& bytes, WavAudio& audio)
{
    const std::size_t total = bytes.size();
    if (total < 12 || !isId(bytes.data(), "RIFF") || !isId(bytes.data() + 8, "WAVE"))
        return WavResult::notWave;

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataBytes = 0;

    std::size_t offset = 12;
    while (offset + 8 <= total)
    {
        const std::uint8_t* header = bytes.data() + offset;
        const std::uint64_t declared = le32(header + 4);
        // A declared size past the end is cut to the bytes that are there. The loop condition
        // keeps the subtraction from wrapping.
        const std::size_t available =
            static_cast<std::size_t>(std::min<std::uint64_t>(declared, total - offset - 8));
        const std::uint8_t* body = header + 8;
        if (isId(header, "fmt ") && available >= 16)
        {
            format = static_cast<std::uint16_t>(le16(body));
            channels = static_cast<std::uint16_t>(le16(body + 2));
            rate = le32(body + 4);
            blockAlign = static_cast<std::uint16_t>(le16(body + 12));
            bits = static_cast<std::uint16_t>(le16(body + 14));
            // The sub-format starts at byte 24 of the body, so 26 bytes are needed. A shorter
            // chunk gives 0, which is later refused as unsupported.
            if (format == formatExtensible)
                format = available >= 26 ? static_cast<std::uint16_t>(le16(body + 24)) : 0;
            haveFormat = true;
        }
        else if (isId(header, "data") && data == nullptr)
        {
            data = body;
            dataBytes = available;
        }
        // Chunks are padded to an even length: a declared size of 3 moves on by 8 + 3 + 1 = 12.
        offset += 8 + static_cast<std::size_t>(declared) + (declared & 1);
        if (declared > total) // also ends the loop where offset arithmetic could wrap
            break;
    }

    if (!haveFormat)
        return WavResult::noFormat;
    const bool pcm = format == formatPcm && (bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == formatFloat && bits == 32;
    // The frame size must be the packed one, such as 2 * (16 / 8) = 4 for 16-bit stereo. This also
    // keeps the divisor below from being zero.
    if (!(pcm || floats) || channels == 0 || channels > maxChannels || rate == 0 ||
        blockAlign != channels * (bits / 8))
        return WavResult::unsupportedFormat;
    if (data == nullptr)
        return WavResult::noData;

    // Integer division drops a partial frame: 6 bytes with 4 per frame give 1.
    const std::size_t frames = dataBytes / blockAlign;
    const std::size_t sampleBytes = bits / 8;
    audio.sampleRate = rate;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t c = 0; c < channels; ++c)
            audio.channels[c][frame] =
                sampleAt(data + frame * blockAlign + c * sampleBytes, format, bits);
    return WavResult::ok;
}

WavResult WavReader::readFile(const std::string& path, WavAudio& audio)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return WavResult::cannotOpen;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (file.bad())
        return WavResult::cannotOpen;
    return read(bytes, audio);
}

} // namespace Tessera
