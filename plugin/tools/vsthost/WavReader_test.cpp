/*
 * Feeds the WAV reader files built in memory, so each test controls every header field and sample
 * byte. The small add helpers append little-endian fields, and wav assembles a plain file from
 * them; tests that need another chunk order or an extensible format build their own bytes.
 * Expected samples are worked out by hand from the bit patterns.
 */
#include "tools/vsthost/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tessera
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

void add(Bytes& b, const char* id)
{
    // Copies exactly four characters, without the terminator, so ids such as "fmt " need their
    // trailing space.
    b.insert(b.end(), id, id + 4);
}
void add16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void add32(Bytes& b, unsigned v)
{
    add16(b, v & 0xFFFF);
    add16(b, v >> 16);
}

/** A WAV file built byte by byte: header, fmt chunk, then the given data bytes. */
Bytes wav(unsigned format, unsigned channels, unsigned bits, const Bytes& data,
          unsigned declaredData = 0xFFFFFFFFu)
{
    Bytes b;
    add(b, "RIFF");
    add32(b, 0); // readers do not rely on the RIFF size
    add(b, "WAVE");
    add(b, "fmt ");
    add32(b, 16);
    add16(b, format);
    add16(b, channels);
    add32(b, 8000);
    add32(b, 8000 * channels * bits / 8);
    add16(b, channels * bits / 8);
    add16(b, bits);
    add(b, "data");
    // The default 0xFFFFFFFF stands for the real size; another value lets a test declare a length
    // that does not match the data.
    add32(b, declaredData == 0xFFFFFFFFu ? static_cast<unsigned>(data.size()) : declaredData);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavReader, SixteenBitStereoIsScaledToPlusMinusOne)
{
    // frames: (0, 0x4000), (0x8000, 0x7FFF)
    const Bytes data = {0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F};
    WavAudio audio;
    ASSERT_EQ(WavReader::read(wav(1, 2, 16, data), audio), WavResult::ok);
    EXPECT_EQ(audio.sampleRate, 8000u);
    ASSERT_EQ(audio.channels.size(), 2u);
    ASSERT_EQ(audio.frames(), 2u);
    // The first index is the channel and the second the frame, while the bytes alternate between
    // channels. 0x8000 is -32768 and gives exactly -1.
    EXPECT_FLOAT_EQ(audio.channels[0][0], 0.0f);
    EXPECT_FLOAT_EQ(audio.channels[1][0], 0.5f);
    EXPECT_FLOAT_EQ(audio.channels[0][1], -1.0f);
    EXPECT_FLOAT_EQ(audio.channels[1][1], 32767.0f / 32768.0f);
}

TEST(WavReader, TwentyFourAndThirtyTwoBitIntegersAndFloats)
{
    WavAudio audio;
    // 24-bit: 0x400000 (0.5) and 0xC00000 (-0.5)
    ASSERT_EQ(WavReader::read(wav(1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), audio),
              WavResult::ok);
    ASSERT_EQ(audio.frames(), 2u);
    EXPECT_FLOAT_EQ(audio.channels[0][0], 0.5f);
    EXPECT_FLOAT_EQ(audio.channels[0][1], -0.5f);
    // 32-bit: 0xC0000000 (-0.5)
    ASSERT_EQ(WavReader::read(wav(1, 1, 32, {0x00, 0x00, 0x00, 0xC0}), audio), WavResult::ok);
    EXPECT_FLOAT_EQ(audio.channels[0][0], -0.5f);
    // float 0.25 is 0x3E800000
    ASSERT_EQ(WavReader::read(wav(3, 1, 32, {0x00, 0x00, 0x80, 0x3E}), audio), WavResult::ok);
    EXPECT_FLOAT_EQ(audio.channels[0][0], 0.25f);
}

TEST(WavReader, ExtensibleFormatTakesItsSubFormat)
{
    Bytes b;
    add(b, "RIFF");
    add32(b, 0);
    add(b, "WAVE");
    add(b, "fmt ");
    // 40 is the 16 basic bytes, the 2-byte extension size and the 22 bytes it announces. The
    // sub-format thus falls at 16 + 2 + 2 + 4 = 24, where the reader looks for it.
    add32(b, 40);
    add16(b, 0xFFFE);
    add16(b, 1);
    add32(b, 8000);
    add32(b, 32000);
    add16(b, 4);
    add16(b, 32);
    add16(b, 22); // extension size
    add16(b, 32); // valid bits
    add32(b, 4);  // channel mask
    add16(b, 3);  // sub-format: float, then the rest of its GUID
    // The reader compares only the first two bytes of the GUID, so zeros will do for the other 14.
    for (int i = 0; i < 14; ++i)
        b.push_back(0);
    add(b, "data");
    add32(b, 4);
    for (std::uint8_t v : {0x00, 0x00, 0x80, 0xBF}) // -1.0f
        b.push_back(v);
    WavAudio audio;
    ASSERT_EQ(WavReader::read(b, audio), WavResult::ok);
    EXPECT_FLOAT_EQ(audio.channels[0][0], -1.0f);
}

TEST(WavReader, UnknownChunksAreSkippedAndDataMayComeFirst)
{
    Bytes b;
    add(b, "RIFF");
    add32(b, 0);
    add(b, "WAVE");
    add(b, "data");
    add32(b, 2);
    add16(b, 0x4000);
    add(b, "LIST");
    // The walk must move on by 8 + 3 + 1 = 12 bytes. Without the pad byte it would read the next
    // header one byte early, never find "fmt " and answer noFormat.
    add32(b, 3); // odd size: one pad byte follows
    b.insert(b.end(), {1, 2, 3, 0});
    add(b, "fmt ");
    add32(b, 16);
    add16(b, 1);
    add16(b, 1);
    add32(b, 22050);
    add32(b, 44100);
    add16(b, 2);
    add16(b, 16);
    WavAudio audio;
    ASSERT_EQ(WavReader::read(b, audio), WavResult::ok);
    EXPECT_EQ(audio.sampleRate, 22050u);
    ASSERT_EQ(audio.frames(), 1u);
    EXPECT_FLOAT_EQ(audio.channels[0][0], 0.5f);
}

TEST(WavReader, DataCutShortGivesTheWholeFramesThatAreThere)
{
    // declares 400 bytes, holds 6: one whole stereo 16-bit frame
    WavAudio audio;
    // The declared 400 is cut to the 6 bytes present, and 6 / 4 gives one frame; 0x11 and 0x22 are
    // dropped.
    ASSERT_EQ(WavReader::read(wav(1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0x11, 0x22}, 400), audio),
              WavResult::ok);
    EXPECT_EQ(audio.frames(), 1u);
    EXPECT_FLOAT_EQ(audio.channels[1][0], -0.5f);
}

TEST(WavReader, MalformedFilesAnswerTheirResult)
{
    Bytes noData = wav(1, 1, 16, {});
    // With no samples, the last 8 bytes are exactly the data chunk's id and size.
    noData.resize(noData.size() - 8); // drop the data chunk header
    Bytes notRiff = wav(1, 1, 16, {0, 0});
    notRiff[0] = 'X';
    Bytes truncatedFormat = wav(1, 1, 16, {0, 0});
    // Keeps the 12-byte file header, the 8-byte chunk header and 8 of the 16 format bytes, so the
    // chunk is passed over as incomplete.
    truncatedFormat.resize(20 + 8);
    // 65 channels is one above the limit, and its 130 bytes make one whole frame, so only the
    // channel count can cause the refusal. The 8-bit and 64-bit rows have a valid frame size but
    // an unsupported sample width.
    const std::pair<Bytes, WavResult> cases[] = {
        {{}, WavResult::notWave},
        {notRiff, WavResult::notWave},
        {truncatedFormat, WavResult::noFormat},
        {wav(1, 1, 8, {0x80}), WavResult::unsupportedFormat},
        {wav(3, 1, 64, Bytes(8)), WavResult::unsupportedFormat},
        {wav(1, 0, 16, {0, 0}), WavResult::unsupportedFormat},
        {wav(1, 65, 16, Bytes(130)), WavResult::unsupportedFormat},
        {noData, WavResult::noData},
    };
    for (const auto& [bytes, expected] : cases)
    {
        WavAudio audio;
        EXPECT_EQ(WavReader::read(bytes, audio), expected) << describe(expected);
    }
}

TEST(WavReader, HugeChunkSizesEndTheChunkWalkSafely)
{
    Bytes b = wav(1, 1, 16, {0x00, 0x40});
    Bytes junk;
    add(junk, "junk");
    add32(junk, 0xFFFFFFF0u);
    // Placed right after the 12-byte file header, ahead of "fmt ". The declared size exceeds the
    // whole file, so the walk stops at this chunk and the valid format behind it is not reached.
    b.insert(b.begin() + 12, junk.begin(), junk.end());
    WavAudio audio;
    EXPECT_EQ(WavReader::read(b, audio), WavResult::noFormat);
}

TEST(WavReader, MissingFileCannotBeOpened)
{
    WavAudio audio;
    EXPECT_EQ(WavReader::readFile("/nonexistent/in.wav", audio), WavResult::cannotOpen);
}

} // namespace
} // namespace Tessera
