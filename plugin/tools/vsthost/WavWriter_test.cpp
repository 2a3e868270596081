/*
 * Checks the writer from three sides: a byte-for-byte image of a tiny mono file, a stereo round
 * trip through WavReader, and a path that cannot be opened. The literal image matters because a
 * round trip alone would miss a mistake shared by reader and writer.
 */
#include "tools/vsthost/WavWriter.h"

#include "tools/vsthost/WavReader.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

TEST(WavWriter, FloatFileHasTheExpectedBytes)
{
    WavAudio audio;
    audio.sampleRate = 8000;
    audio.channels = {{1.0f, -0.5f}};
    // Multi-byte fields are low byte first: 0x40, 0x1F is 0x1F40 = 8000, and 1.0f, whose bits are
    // 0x3F800000, ends in 0x3F.
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F',  'F',  58,   0,    0,    0,   'W', 'A', 'V', 'E', // 4+26+12+16 = 58
        'f',  'm',  't',  ' ',  18,   0,    0,    0,   3,   0,   1,   0,   // float, mono
        0x40, 0x1F, 0,    0,    0x00, 0x7D, 0,    0,   4,   0,   32,  0,
        0,    0,                                                         // 8000 Hz, 32000 B/s
        'f',  'a',  'c',  't',  4,    0,    0,    0,   2,   0,   0,   0, // 2 frames
        'd',  'a',  't',  'a',  8,    0,    0,    0,                     //
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xBF};                 // 1.0f, -0.5f
    EXPECT_EQ(WavWriter::toBytes(audio), expected);
}

TEST(WavWriter, StereoSamplesAreInterleavedAndReadBack)
{
    WavAudio audio;
    audio.sampleRate = 48000;
    audio.channels = {{0.1f, 0.2f, 0.3f}, {-0.1f, -0.2f}}; // the short channel is padded
    WavAudio back;
    // A failed read must stop the test here, since the checks below index into back.
    ASSERT_EQ(WavReader::read(WavWriter::toBytes(audio), back), WavResult::ok);
    EXPECT_EQ(back.sampleRate, 48000u);
    ASSERT_EQ(back.frames(), 3u);
    EXPECT_FLOAT_EQ(back.channels[0][2], 0.3f);
    EXPECT_FLOAT_EQ(back.channels[1][1], -0.2f);
    EXPECT_FLOAT_EQ(back.channels[1][2], 0.0f);
}

TEST(WavWriter, UnwritablePathIsReported)
{
    // Opening a file for output does not create missing directories, so this fails before any
    // write.
    EXPECT_EQ(WavWriter::writeFile("/nonexistent/out.wav", WavAudio{}), WavResult::cannotWrite);
}

} // namespace
} // namespace Tessera
