#include "studio/AudioPlaybackDemo.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace
{
using sonaro::AudioPlaybackDemo;

/** The cell's side of the take view: the codes it was sent. */
class NoteMessages : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        if (auto* m = dynamic_cast<const MyMessage*>(&message))
            codes.push_back(m->code);
    }
    std::vector<int> codes;
};

/** A slot's take view over a quarter-second take, driven as the playback device would
    drive it (blocks pulled from the transport on this thread). */
class AudioPlaybackDemoTest : public testing::Test
{
protected:
    AudioPlaybackDemoTest()
    {
        root.createDirectory();
        writeTake(0.25);
        view.getTransport().prepareToPlay(blockSize, 44100.0);
    }
    ~AudioPlaybackDemoTest() override
    {
        view.getTransport().releaseResources();
        root.deleteRecursively();
    }

    void writeTake(double seconds)
    {
        const auto file = take.getFile();
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        auto out = file.createOutputStream();
        ASSERT_NE(out, nullptr);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer(flac.createWriterFor(out.get(), 44100.0, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        out.release();
        const int samples = (int) (seconds * 44100);
        juce::AudioBuffer<float> buffer(2, samples);
        for (int n = 0; n < samples; ++n)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, n, 0.25f * (float) std::sin(n * 0.0627));
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(buffer, 0, samples));
    }

    /** Pulls blocks until the transport stops by itself (at most `limit` blocks). */
    void playToTheEnd(int limit = 1000)
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        auto& transport = view.getTransport();
        for (int i = 0; i < limit && transport.isPlaying(); ++i)
        {
            juce::AudioSourceChannelInfo info(buffer);
            transport.getNextAudioBlock(info);
        }
    }

    static constexpr int blockSize = 512;
    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("sonaro-playback-test-" + juce::Uuid().toString(), "");
    sonaro::TakeFile take{root.getChildFile("wav"), "rec1.flac"};
    NoteMessages cell;
    AudioPlaybackDemo view{take, cell};
};

// The order a slot goes through when the user records again: the take that was
// loaded (and started) is let go of before the new recording starts. The stop's change
// message arrives after the source is gone.
TEST_F(AudioPlaybackDemoTest, LettingGoOfAPlayingTakeIsQuietWhenItsChangeMessageArrives)
{
    ASSERT_TRUE(view.loadTake());
    EXPECT_TRUE(view.getTransport().isPlaying());
    view.unloadTake();
    sonaro::test::dispatchPendingMessages();

    EXPECT_FALSE(view.getTransport().isPlaying());
    EXPECT_FALSE(view.takeHasFinished());
    EXPECT_TRUE(cell.codes.empty());
}

TEST_F(AudioPlaybackDemoTest, TakeAfterTakeEachPlaysToItsEndAndTellsTheCellOnce)
{
    for (int takeNumber = 1; takeNumber <= 3; ++takeNumber)
    {
        SCOPED_TRACE(takeNumber);
        cell.codes.clear();
        // A new take in the slot: the old one goes first, as when record is pressed.
        view.unloadTake();
        writeTake(0.1 * takeNumber);
        ASSERT_TRUE(view.loadTake());
        sonaro::test::dispatchPendingMessages();
        EXPECT_TRUE(cell.codes.empty());

        playToTheEnd();
        EXPECT_FALSE(view.getTransport().isPlaying());
        EXPECT_TRUE(view.takeHasFinished());
        sonaro::test::dispatchPendingMessages();
        sonaro::test::dispatchPendingMessages();
        EXPECT_EQ(cell.codes, std::vector<int>{40});
    }
    view.unloadTake();
    sonaro::test::dispatchPendingMessages();
    EXPECT_FALSE(view.takeHasFinished());
}

} // namespace
