/*
 * Checks the recorder end to end with a fake device in place of audio hardware, while the writer
 * thread and the FLAC files on disk are real. A recording test announces the device so that the
 * recorder learns its sample rate, starts a take, delivers blocks and calls stop(). Results are
 * read after stop(), because deleting the writer is what flushes the buffer and completes the
 * file. Other tests cover refused starts, a lost device and a disk that fills up mid-take.
 */
#include "studio/AudioRecorder2.h"
#include "studio/TakeFile.h"
#include "studio/testing/FakeRecordDevice.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using sonaro::AudioRecorder2;
using sonaro::TakeFile;
using sonaro::test::FakeRecordDevice;

/** A recorder with its thumbnail, writing into a fresh folder. */
class AudioRecorder2Test : public testing::Test
{
protected:
    AudioRecorder2Test() { folder.createDirectory(); }
    // Runs before the members are destroyed, so the recorder still exists here; the tests
    // therefore stop their takes themselves before the folder goes.
    ~AudioRecorder2Test() override { folder.deleteRecursively(); }

    // The reader takes ownership of the released stream; the true argument has the stream deleted
    // if no reader can be made. The result is then null, so callers assert on it first.
    std::unique_ptr<juce::AudioFormatReader> readFlac(const juce::File& file)
    {
        juce::FlacAudioFormat flac;
        return std::unique_ptr<juce::AudioFormatReader>(
            flac.createReaderFor(file.createInputStream().release(), true));
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-recorder-test-" + juce::Uuid().toString(), "");
    juce::File file = folder.getChildFile("rec2.flac");
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache{5};
    juce::AudioThumbnail thumbnail{512, formats, cache};
    // Declared last because it holds a reference to the thumbnail: members are destroyed in
    // reverse, so the recorder's writer thread ends before the thumbnail and its cache go.
    AudioRecorder2 recorder{thumbnail};
};

TEST_F(AudioRecorder2Test, WritesTheInputAsSixteenBitStereoFlacAndFeedsTheThumbnail)
{
    // Twelve blocks of 2560 make 30720 samples, under the 32768 of writerBufferSamples; a
    // thirteenth would make 33280 and could be lost if the writer thread lagged.
    FakeRecordDevice device(44100.0, 2, 2560);
    recorder.audioDeviceAboutToStart(&device);
    ASSERT_TRUE(recorder.start(file));
    // 12 blocks fit in the writer's buffer however slowly its thread drains it.
    device.deliver(recorder, 12);
    const auto take = recorder.stop();

    EXPECT_EQ(take.samples, 12 * 2560);
    EXPECT_EQ(take.lostBlocks, 0);
    EXPECT_FALSE(take.streamFailed);
    EXPECT_EQ(thumbnail.getNumSamplesFinished(), 12 * 2560);
    EXPECT_EQ(thumbnail.getNumChannels(), 2);

    auto reader = readFlac(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->bitsPerSample, 16u);
    EXPECT_EQ(reader->sampleRate, 44100.0);
    ASSERT_EQ(reader->lengthInSamples, 12 * 2560);
    juce::AudioBuffer<float> samples(2, (int) reader->lengthInSamples);
    reader->read(&samples, 0, samples.getNumSamples(), 0, true, true);
    // The sine the device delivered, to within 16-bit rounding.
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < samples.getNumSamples(); n += 97)
            ASSERT_NEAR(samples.getSample(c, n), device.sampleAt(n, c), 1.0 / 32768 * 1.5)
                << "channel " << c << " sample " << n;
}

TEST_F(AudioRecorder2Test, AMonoInputFillsBothChannels)
{
    FakeRecordDevice device(48000.0, 1, 512);
    recorder.audioDeviceAboutToStart(&device);
    ASSERT_TRUE(recorder.start(file));
    device.deliver(recorder, 10);
    EXPECT_EQ(recorder.stop().samples, 5120);

    auto reader = readFlac(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 48000.0);
    juce::AudioBuffer<float> samples(2, 5120);
    reader->read(&samples, 0, 5120, 0, true, true);
    for (int n = 0; n < 5120; n += 31)
    {
        ASSERT_NEAR(samples.getSample(0, n), device.sampleAt(n, 0), 1.0 / 32768 * 1.5);
        // Exact equality holds because the callback passes the same input pointer for both
        // channels and FLAC is lossless.
        ASSERT_EQ(samples.getSample(1, n), samples.getSample(0, n));
    }
}

TEST_F(AudioRecorder2Test, ClearsTheOutputWhetherRecordingOrNot)
{
    FakeRecordDevice device;
    recorder.audioDeviceAboutToStart(&device);
    device.deliver(recorder);
    for (const auto& channel : device.lastOutput())
        EXPECT_EQ(juce::FloatVectorOperations::findMaximum(channel.data(), (int) channel.size()), 0.0f);

    ASSERT_TRUE(recorder.start(file));
    device.deliver(recorder);
    for (const auto& channel : device.lastOutput())
        EXPECT_EQ(juce::FloatVectorOperations::findMaximum(channel.data(), (int) channel.size()), 0.0f);
    recorder.stop();
}

TEST_F(AudioRecorder2Test, DoesNotStartWithoutARunningDevice)
{
    // The rate is still 0, so start() returns before it touches the file, which is why none exists
    // afterwards.
    EXPECT_FALSE(recorder.start(file));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(file.exists());

    FakeRecordDevice device;
    recorder.audioDeviceAboutToStart(&device);
    recorder.audioDeviceStopped();
    EXPECT_EQ(recorder.getSampleRate(), 0.0);
    EXPECT_FALSE(recorder.start(file));
}

TEST_F(AudioRecorder2Test, DoesNotStartWhenTheFileCannotBeCreated)
{
    FakeRecordDevice device;
    recorder.audioDeviceAboutToStart(&device);
    // A regular file where the folder should be.
    const auto notAFolder = folder.getChildFile("wav");
    ASSERT_TRUE(notAFolder.replaceWithText("x"));
    EXPECT_FALSE(recorder.start(notAFolder.getChildFile("rec1.flac")));
    EXPECT_FALSE(recorder.isRecording());
    device.deliver(recorder, 3); // no writer: nothing happens
    EXPECT_EQ(recorder.stop().samples, 0);
}

TEST_F(AudioRecorder2Test, BlocksAfterStopAreNotWritten)
{
    FakeRecordDevice device;
    recorder.audioDeviceAboutToStart(&device);
    ASSERT_TRUE(recorder.start(file));
    device.deliver(recorder, 4);
    recorder.stop();
    // With the active writer cleared, these blocks are dropped; the sample count keeps the
    // finished take's value until the next successful start().
    device.deliver(recorder, 4);
    EXPECT_EQ(recorder.getSamplesRecorded(), 4 * 2560);
    auto reader = readFlac(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, 4 * 2560);
}

TEST_F(AudioRecorder2Test, NoticesADeviceThatStopsOrFallsSilentWhileRecording)
{
    FakeRecordDevice device;
    recorder.audioDeviceAboutToStart(&device);
    ASSERT_TRUE(recorder.start(file));
    device.deliver(recorder);
    // Taken after the block, so the last block's time is at or before it: now + 3001 is at least
    // 3001 ms later, just over the limit, which itself still passes.
    const auto now = juce::Time::getMillisecondCounter();
    EXPECT_FALSE(recorder.hasLostDevice(now, 3000));
    // No block for longer than the limit.
    EXPECT_TRUE(recorder.hasLostDevice(now + 3001, 3000));

    // The writer is still active, so this counts as a loss at once, without waiting for the 3000
    // ms to run out.
    recorder.audioDeviceStopped();
    EXPECT_TRUE(recorder.hasLostDevice(juce::Time::getMillisecondCounter(), 3000));
    recorder.stop();
    EXPECT_FALSE(recorder.hasLostDevice(now + 10000, 3000)) << "not recording";
}

/** A file size limit stands in for a full disk: writes past it fail (EFBIG) in every
    thread of the process, as they would with ENOSPC. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error
        // instead. The destructor leaves it ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Lowering the soft limit alone keeps the hard limit, so the destructor can raise it again
        // without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }

private:
    rlimit previous{};
};

TEST_F(AudioRecorder2Test, AFullDiskFailsTheTakeAndTheOldTakeStays)
{
    const TakeFile take(folder, "rec2.flac");
    const juce::String oldTake = "the previous take";
    ASSERT_TRUE(take.getFile().replaceWithText(oldTake));

    FakeRecordDevice device;
    device.amplitude = 0.9;
    recorder.audioDeviceAboutToStart(&device);
    ASSERT_TRUE(take.prepare());
    // Declared outside the block so that the limit covers the recording and the final flush in
    // stop(), yet is lifted before commit() and the checks.
    AudioRecorder2::Take result;
    {
        const FileSizeLimit full(8 * 1024);
        // start() deletes the file it is given, so the take goes to the part file and the previous
        // one stays untouched.
        ASSERT_TRUE(recorder.start(take.getPartFile()));
        device.deliver(recorder, 12); // far more than 8 KB of FLAC
        result = recorder.stop();
    }
    EXPECT_TRUE(result.streamFailed);
    EXPECT_EQ(take.commit(result.samples, result.streamFailed), TakeFile::Commit::writeFailed);
    EXPECT_EQ(take.getFile().loadFileAsString(), oldTake);
    EXPECT_FALSE(take.getPartFile().exists());
}

} // namespace
