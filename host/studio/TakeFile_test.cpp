/*
 * Runs TakeFile against real files in a temporary folder that each test gets for itself. The tests
 * put a valid, damaged or wrong-format file where the recorder would leave one, call one step, and
 * check both its result and what is on disk afterwards. Old takes and copies are compared byte by
 * byte, so a rewritten file would not pass for an untouched one.
 */
#include "studio/TakeFile.h"

#include <gtest/gtest.h>

namespace
{
using sonaro::TakeFile;

// The whole content of a file, for comparing two files or one file before and after a call.
juce::MemoryBlock bytes(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}

/** A wav folder in a fresh temporary folder, and takes written with JUCE's own FLAC
    and WAV writers. */
class TakeFileTest : public testing::Test
{
protected:
    // Only the root is made here; the wav folder stays missing until a test calls prepare or
    // creates it.
    TakeFileTest() { root.createDirectory(); }
    ~TakeFileTest() override { root.deleteRecursively(); }

    /** `samples` per channel of a quiet ramp, in `format` with `bits` and `channels`. */
    static void writeAudio(const juce::File& file, juce::AudioFormat& format, int samples,
                           int bits = 16, int channels = 2)
    {
        // JUCE opens an existing file for appending, so an older file has to go first.
        file.deleteFile();
        auto out = file.createOutputStream();
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_NE(out, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(out.get(), 44100.0, (unsigned) channels, bits, {}, 0));
        ASSERT_NE(writer, nullptr);
        // The writer owns the stream from here on, so the unique_ptr must let go of it or it would
        // be deleted twice.
        out.release();
        juce::AudioBuffer<float> buffer(channels, samples);
        // The ramp restarts every 100 samples and peaks at 99 / 400 = 0.2475, far from clipping;
        // sample 250 is 50 / 400 = 0.125.
        for (int c = 0; c < channels; ++c)
            for (int n = 0; n < samples; ++n)
                buffer.setSample(c, n, (float) (n % 100) / 400.0f);
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(buffer, 0, samples));
    }

    static void writeFlac(const juce::File& file, int samples, int bits = 16, int channels = 2)
    {
        juce::FlacAudioFormat flac;
        writeAudio(file, flac, samples, bits, channels);
    }

    // These three members are initialised in this order, and each is built from the one before.
    // The Uuid keeps test runs at the same time apart.
    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("sonaro-take-test-" + juce::Uuid().toString(), "");
    juce::File wav = root.getChildFile("wav");
    TakeFile take{wav, "rec2.flac"};
};

TEST_F(TakeFileTest, TheTakeAndItsPartFileLieInTheWavFolder)
{
    EXPECT_EQ(take.getFile(), wav.getChildFile("rec2.flac"));
    EXPECT_EQ(take.getPartFile().getParentDirectory(), wav);
    EXPECT_NE(take.getPartFile(), take.getFile());
}

TEST_F(TakeFileTest, PrepareMakesAMissingWavFolderAndRemovesAStalePartFile)
{
    ASSERT_FALSE(wav.exists());
    ASSERT_TRUE(take.prepare());
    EXPECT_TRUE(wav.isDirectory());

    // The folder exists by now, so this second call also shows that prepare accepts one that is
    // already there.
    ASSERT_TRUE(take.getPartFile().replaceWithText("left over"));
    ASSERT_TRUE(take.prepare());
    EXPECT_FALSE(take.getPartFile().exists());
}

TEST_F(TakeFileTest, PrepareFailsWhenTheWavFolderCannotBeMade)
{
    // A plain file occupies the folder's name, so the directory cannot be created.
    ASSERT_TRUE(wav.replaceWithText("a file, not a folder"));
    EXPECT_FALSE(take.prepare());
}

TEST_F(TakeFileTest, ACompletePartFileReplacesTheTake)
{
    ASSERT_TRUE(take.prepare());
    // The old take is not even audio: commit checks the part file and never reads what it
    // replaces.
    ASSERT_TRUE(take.getFile().replaceWithText("old take"));
    writeFlac(take.getPartFile(), 4410);
    // Measured before commit, which moves the part file away.
    const auto newBytes = take.getPartFile().getSize();

    EXPECT_EQ(take.commit(4410, false), TakeFile::Commit::replaced);
    EXPECT_FALSE(take.getPartFile().exists());
    EXPECT_EQ(take.getFile().getSize(), newBytes);
    auto reader = take.openReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, 4410);
}

TEST_F(TakeFileTest, AnIncompleteOrEmptyNewTakeLeavesTheOldTake)
{
    struct Case
    {
        const char* what;
        int samplesInFile; // -1: garbage bytes, -2: a WAV file
        juce::int64 samplesWritten;
        bool streamFailed;
        int bits;
        TakeFile::Commit expected;
    };
    // Each failing row has one fault while the rest fits, so each check in commit is tested by
    // itself. In the second row the file is perfect and only the stream's flag speaks against it.
    const Case cases[] = {
        {"fewer samples in the file than were written", 4000, 4410, false, 16, TakeFile::Commit::writeFailed},
        {"the stream reported a failure", 4410, 4410, true, 16, TakeFile::Commit::writeFailed},
        {"not FLAC at all", -1, 4410, false, 16, TakeFile::Commit::writeFailed},
        {"a WAV file", -2, 4410, false, 16, TakeFile::Commit::writeFailed},
        {"24-bit instead of 16", 4410, 4410, false, 24, TakeFile::Commit::writeFailed},
        {"nothing recorded", 0, 0, false, 16, TakeFile::Commit::empty},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(take.prepare());
        // A valid old take of another length, 2205 samples, is written anew for each case, so it
        // cannot be mistaken for the new one.
        writeFlac(take.getFile(), 2205);
        const auto oldTake = bytes(take.getFile());
        // With samplesInFile 0 no branch applies and there is no part file at all, which commit
        // must cope with too.
        if (c.samplesInFile == -1)
            take.getPartFile().replaceWithText("fLaC? no, just text");
        else if (c.samplesInFile == -2)
        {
            juce::WavAudioFormat wavFormat;
            // Length, bit depth and channels are all as expected here, so only the format can be
            // the reason for refusal.
            writeAudio(take.getPartFile(), wavFormat, 4410);
        }
        else if (c.samplesInFile > 0)
            writeFlac(take.getPartFile(), c.samplesInFile, c.bits);

        EXPECT_EQ(take.commit(c.samplesWritten, c.streamFailed), c.expected) << c.what;
        EXPECT_EQ(bytes(take.getFile()), oldTake) << c.what;
        EXPECT_FALSE(take.getPartFile().exists()) << c.what;
    }
}

TEST_F(TakeFileTest, OnlyAReadableFlacFileWithAudioIsATake)
{
    ASSERT_TRUE(take.prepare());
    EXPECT_EQ(take.openReader(), nullptr) << "missing";

    take.getFile().replaceWithText("corrupt");
    EXPECT_EQ(take.openReader(), nullptr) << "not audio";

    juce::WavAudioFormat wavFormat;
    writeAudio(take.getFile(), wavFormat, 4410);
    EXPECT_EQ(take.openReader(), nullptr) << "a WAV file under the take's name";

    writeFlac(take.getFile(), 4410);
    auto data = bytes(take.getFile());
    // A FLAC file starts with a 4-byte marker, a 4-byte block header and 34 bytes of stream
    // information, 42 in all, so 20 bytes end inside the latter.
    take.getFile().replaceWithData(data.getData(), 20); // cut inside the header
    EXPECT_EQ(take.openReader(), nullptr) << "truncated header";

    // The same content in full opens again, so the refusal above came from the cut.
    writeFlac(take.getFile(), 4410);
    EXPECT_NE(take.openReader(), nullptr);
}

TEST_F(TakeFileTest, SavingCopiesTheTakeByteForByte)
{
    ASSERT_TRUE(take.prepare());
    writeFlac(take.getFile(), 4410);
    // The target gets a folder of its own, so the file counts below see nothing else.
    const auto target = root.getChildFile("Desktop").getChildFile("my take.flac");
    ASSERT_TRUE(target.getParentDirectory().createDirectory());
    ASSERT_TRUE(target.replaceWithText("an older file the user agreed to overwrite"));

    EXPECT_EQ(take.saveCopyTo(target), TakeFile::Save::saved);
    EXPECT_EQ(bytes(target), bytes(take.getFile()));
    // No temporary file is left beside the target.
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories
                                                                | juce::File::ignoreHiddenFiles, "*"), 1);
    // The count above skips hidden files, so a leftover temporary file with a leading dot is
    // looked for by name.
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles, ".*"), 0);
}

TEST_F(TakeFileTest, SavingFailsClearlyWithoutATakeOrAWritableTarget)
{
    ASSERT_TRUE(take.prepare());
    const auto target = root.getChildFile("copy.flac");

    EXPECT_EQ(take.saveCopyTo(target), TakeFile::Save::noTake);
    take.getFile().replaceWithText("corrupt");
    EXPECT_EQ(take.saveCopyTo(target), TakeFile::Save::noTake);
    // The take is checked before the target is touched, so neither refusal creates a file.
    EXPECT_FALSE(target.exists());

    writeFlac(take.getFile(), 4410);
    // Its folder is a file: nothing can be written there.
    const auto blocked = root.getChildFile("blocked");
    // The take is valid by now, so saveCopyTo gets past its first check and the failure must come
    // from the target.
    ASSERT_TRUE(blocked.replaceWithText("x"));
    EXPECT_EQ(take.saveCopyTo(blocked.getChildFile("copy.flac")), TakeFile::Save::targetFailed);
    EXPECT_EQ(blocked.loadFileAsString(), "x");
}

} // namespace
