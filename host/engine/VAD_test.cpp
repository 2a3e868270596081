/*
 * Runs the sound card link against a fake driver and checks the audio it moves. Except in the last
 * test, prepareRun and runPass are called by hand, so each pass runs on the test's own thread with
 * an exact result. A test queues replies for command 1 (music) or 3 (listen-only), fills the
 * microphone ring, runs passes, then reads the rings and the requests the fake recorded. Tests
 * that need real music content first have to get past the start silence. The last test runs the
 * real link thread beside an audio thread.
 */
#include "engine/VAD.h"

#include "engine/testing/FakeVirtualCardDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using sonaro::FakeVirtualCardDriver;
using sonaro::VAD;

/** count frames; frame j is (base + 2j, -(base + 2j + 1)). */
std::vector<std::int32_t> ramp(int frames, std::int32_t base = 1000)
{
    // Left words are positive and right words negative, and none repeats, so a swapped channel or
    // a lost frame shows up. ramp(2) gives 1000, -1001, 1002, -1003.
    std::vector<std::int32_t> words;
    for (int j = 0; j < frames; ++j)
    {
        words.push_back(base + 2 * j);
        words.push_back(-(base + 2 * j + 1));
    }
    return words;
}

std::vector<std::int32_t> takeAll(sonaro::LinkRing& ring)
{
    std::vector<std::int32_t> words(ring.fill() / 4);
    ring.take(words.data(), words.size() * 4);
    return words;
}

// Undoes the mask on the microphone audio: XOR with the same value twice gives the word back.
// count is in words, not bytes, and cuts off whatever a request holds after its audio.
std::vector<std::int32_t> unmasked(std::vector<std::int32_t> words, std::size_t count)
{
    words.resize(count);
    for (auto& w : words)
        w = std::int32_t(std::uint32_t(w) ^ std::uint32_t(SONARO_LINK_MASK));
    return words;
}

class VADTest : public testing::Test
{
protected:
    // The order matters: the raw pointer is taken before the fake moves into the link, which owns
    // it from then on, and the rate is set before prepareRun, which is where the link takes it
    // over.
    explicit VADTest(int rate = 48000)
    {
        auto owned = std::make_unique<FakeVirtualCardDriver>();
        driver = owned.get();
        link = std::make_unique<VAD>(std::move(owned));
        link->setRate(rate);
        link->openDriver();
        link->prepareRun();
    }

    /** Runs passes until the start silence is over, with blocks of zeros. */
    void passStartSilence()
    {
        for (int i = 0; i < VAD::startSilenceBlocks; ++i)
            driver->queue(1, 8, {0, 0});
        for (int i = 0; i < VAD::startSilenceBlocks; ++i)
            link->runPass();
        // The silenced frames still land in the ring and the passes leave requests with the fake,
        // so both are emptied before the test proper.
        link->musicRing().clear();
        driver->takeRequests();
    }

    FakeVirtualCardDriver* driver;
    std::unique_ptr<VAD> link;
};

TEST_F(VADTest, MusicBlockFromTheCardIsHalvedAt48000)
{
    passStartSilence();
    driver->queue(1, 7680, ramp(960)); // 10 ms at 96 kHz
    link->runPass();

    const auto music = takeAll(link->musicRing());
    ASSERT_EQ(music.size() * 4, 3840u);
    const auto source = ramp(960);
    // Halving keeps every second frame: output frame 1 is source frame 2, words 4 and 5, that is
    // 1004 and -1005.
    for (std::size_t j = 0; j < 480; ++j)
    {
        EXPECT_EQ(music[2 * j], source[4 * j]) << j;
        EXPECT_EQ(music[2 * j + 1], source[4 * j + 1]) << j;
    }
}

TEST_F(VADTest, FirstTenMusicBlocksAfterStartAreSilent)
{
    // The eleventh block shows where the silence ends. Each block is 64 bytes or 8 frames, which
    // halve to 4 frames, 8 words.
    for (int i = 0; i < 11; ++i)
        driver->queue(1, 64, ramp(8));
    for (int i = 0; i < 10; ++i)
    {
        link->runPass();
        const auto music = takeAll(link->musicRing());
        ASSERT_EQ(music.size(), 8u) << i;
        for (const auto w : music)
            EXPECT_EQ(w, 0) << "block " << i;
    }
    link->runPass();
    const auto music = takeAll(link->musicRing());
    ASSERT_EQ(music.size(), 8u);
    EXPECT_EQ(music[0], 1000);

    // A new start silences again; the listen-only device never was.
    link->prepareRun();
    driver->queue(1, 64, ramp(8));
    driver->queue(3, 64, ramp(8));
    link->runPass();
    EXPECT_EQ(takeAll(link->musicRing())[0], 0);
    EXPECT_EQ(takeAll(link->listenOnlyRing())[0], 1000);
}

TEST_F(VADTest, MusicAndListenOnlyAreFetchedOnlyBelow11520Bytes)
{
    passStartSilence();
    const std::vector<std::byte> bytes(20000);
    // The limit at 48000 is 48 * 240 = 11520 bytes, and a ring holding exactly that is not
    // refilled; 11512 is one frame less and fetches. The microphone ring stays empty, so a
    // fetching pass makes two requests.
    for (const auto& [fill, fetched] : {std::pair {11520u, false}, {11512u, true}, {20000u, false}, {0u, true}})
    {
        link->musicRing().clear();
        link->listenOnlyRing().clear();
        link->musicRing().append(bytes.data(), fill);
        link->listenOnlyRing().append(bytes.data(), fill);
        link->runPass();
        const auto requests = driver->takeRequests();
        EXPECT_EQ(requests.size(), fetched ? 2u : 0u) << fill;
        if (fetched && requests.size() == 2)
        {
            EXPECT_EQ(requests[0].command, VAD::readMusic);
            EXPECT_EQ(requests[1].command, VAD::readListenOnly);
        }
    }
}

TEST_F(VADTest, MicBlockIsDoubledWithInterpolationMaskedAndCounted)
{
    // 480 frames are 3840 bytes, exactly the limit of one pass, and go out doubled as 7680. Input
    // frame k gives two output frames: the mean of frames k-1 and k, then frame k itself.
    auto first = ramp(480, 1000);
    link->micRing().append(first.data(), first.size() * 4);
    link->runPass();
    auto requests = driver->takeRequests();
    ASSERT_EQ(requests.size(), 3u); // music, listen-only, mic
    const auto& mic = requests[2];
    EXPECT_EQ(mic.command, VAD::writeMic);
    EXPECT_EQ(mic.replyCount, 7680);
    auto words = unmasked(mic.words, 7680 / 4);
    // The block before a start is silence: frame 0 is the mean of 0 and frame 0.
    EXPECT_EQ(words[0], 500);
    EXPECT_EQ(words[1], -500); // -1001 / 2 truncates toward zero
    EXPECT_EQ(words[2], 1000);
    EXPECT_EQ(words[3], -1001);
    EXPECT_EQ(words[4], (1000 + 1002) / 2);
    EXPECT_EQ(words[6], 1002);

    // The next block's first frame averages with this block's last frame.
    auto second = ramp(480, 5000);
    link->micRing().append(second.data(), second.size() * 4);
    link->runPass();
    requests = driver->takeRequests();
    words = unmasked(requests.back().words, 7680 / 4);
    // The first block ends with the frame (1958, -1959), so the means are (1958 + 5000) / 2 = 3479
    // and (-1959 - 5001) / 2 = -3480. Starting again from silence at each pass would give 2500 on
    // the left, a step at every seam.
    const std::int64_t lastLeft = first[2 * 479], lastRight = first[2 * 479 + 1];
    EXPECT_EQ(words[0], std::int32_t((lastLeft + 5000) / 2));
    EXPECT_EQ(words[1], std::int32_t((lastRight - 5001) / 2));
    EXPECT_EQ(words.back(), second.back());
}

TEST_F(VADTest, FullScaleSamplesAverageWithoutOverflow)
{
    // Left holds the largest 32-bit value, right the smallest. Two of the largest added in 32 bits
    // would wrap to -2 and average to -1, so the sum needs a wider type.
    std::vector<std::int32_t> loud(8, 2147483647);
    loud[1] = loud[3] = loud[5] = loud[7] = -2147483647 - 1;
    link->micRing().append(loud.data(), 32);
    link->micRing().append(loud.data(), 32);
    link->runPass();
    const auto words = unmasked(driver->takeRequests().back().words, 32);
    // Output frame 4 is the mean of two full-scale input frames.
    EXPECT_EQ(words[8 + 0], 2147483647);
    EXPECT_EQ(words[8 + 1], -2147483647 - 1);
    EXPECT_EQ(words[0], 2147483647 / 2);
}

TEST_F(VADTest, MicSendsAtMostTenMillisecondsAPassAndAllOfLess)
{
    const auto many = ramp(700); // 5600 bytes
    link->micRing().append(many.data(), many.size() * 4);
    // The first pass takes 48 * 80 = 3840 bytes and leaves 1760, which the next pass sends as
    // 3520. Audio over the limit is delayed, not dropped.
    link->runPass();
    EXPECT_EQ(driver->takeRequests().back().replyCount, 2 * 3840);
    EXPECT_EQ(link->micRing().fill(), 5600u - 3840u);
    link->runPass();
    EXPECT_EQ(driver->takeRequests().back().replyCount, 2 * (5600 - 3840));
    EXPECT_EQ(link->micRing().fill(), 0u);

    link->micRing().append(many.data(), 8); // one frame
    link->runPass();
    EXPECT_EQ(driver->takeRequests().back().replyCount, 16);

    link->runPass(); // nothing queued: no mic request
    for (const auto& r : driver->takeRequests())
        EXPECT_NE(r.command, VAD::writeMic);
}

TEST_F(VADTest, BadRepliesGiveNothingForThatPass)
{
    passStartSilence();
    const auto audio = ramp(16);
    const std::int32_t replyRoom = 0x16000 - 4;
    // Zero and negative counts carry no audio; the others exceed the 90108 bytes set as the
    // reply's room. Taking such a count at its word would read past the reply.
    for (const std::int32_t count : {0, -8, -2147483647 - 1, replyRoom + 4, 0x16000, 2147483647})
    {
        driver->queue(1, count, audio);
        driver->queue(3, count, audio);
        link->runPass();
        EXPECT_EQ(link->musicRing().fill(), 0u) << count;
        EXPECT_EQ(link->listenOnlyRing().fill(), 0u) << count;
    }
    // A count that is not whole frames keeps its whole frames.
    driver->queue(3, 21, audio);
    // 21 bytes hold two whole frames, 16 bytes, and halving leaves one frame of 8.
    link->runPass();
    EXPECT_EQ(link->listenOnlyRing().fill(), 8u);

    driver->failing = true;
    driver->queue(1, 64, audio);
    link->runPass();
    EXPECT_EQ(link->musicRing().fill(), 0u);
}

TEST_F(VADTest, MusicBlockLargerThanTheVocalRemovalBufferIsDroppedWithVocalRemovalOn)
{
    passStartSilence();
    // The limit of 4096 samples counts both channels after halving, and a block is kept or dropped
    // whole. The big block is 33600 bytes, well within a reply, so its byte count alone would not
    // turn it down.
    link->treatments().setVocalCut(true);
    const auto big = ramp(4200); // 2100 frames after halving: 4200 samples > 4096
    driver->queue(1, std::int32_t(big.size() * 4), big);
    link->runPass();
    EXPECT_EQ(link->musicRing().fill(), 0u);

    const auto fits = ramp(4096); // 2048 frames after halving: 4096 samples
    driver->queue(1, std::int32_t(fits.size() * 4), fits);
    link->runPass();
    EXPECT_EQ(link->musicRing().fill(), 4096u * 4);
}

TEST_F(VADTest, ClosedDriverMeansNoRequests)
{
    link->closeDriver();
    const auto audio = ramp(8);
    link->micRing().append(audio.data(), 64);
    link->runPass();
    EXPECT_TRUE(driver->takeRequests().empty());
    EXPECT_EQ(link->micRing().fill(), 64u);
}

TEST_F(VADTest, ADriverThatDidNotOpenIsTriedAgainUntilTheServiceIsThere)
{
    driver->present = false;
    ASSERT_FALSE(link->openDriver());
    // A failed openDriver still leaves the link wanted open, so it goes on trying during these 750
    // passes.
    for (int i = 0; i < 3 * VAD::reopenPasses; ++i)
        link->runPass();
    EXPECT_FALSE(link->isDriverOpen());

    driver->present = true; // the card's service has (re)started
    // A full interval is allowed because the link may stand anywhere between two attempts when the
    // service appears.
    for (int i = 0; i < VAD::reopenPasses && !link->isDriverOpen(); ++i)
        link->runPass();
    ASSERT_TRUE(link->isDriverOpen());
    const auto audio = ramp(8);
    link->micRing().append(audio.data(), 64);
    link->runPass();
    EXPECT_EQ(link->micRing().fill(), 0u);

    // A link closed on purpose stays closed.
    link->closeDriver();
    for (int i = 0; i < 2 * VAD::reopenPasses; ++i)
        link->runPass();
    EXPECT_FALSE(link->isDriverOpen());
}

// The rate goes through the constructor because the base fixture calls prepareRun there, and a
// later setRate would wait for the next start.
class VADAt96000 : public VADTest
{
protected:
    VADAt96000() : VADTest(96000) {}
};

TEST_F(VADAt96000, BlocksPassUnchangedWithLimitsOfTheRate)
{
    EXPECT_EQ(link->fetchLimit(), 96u * 240);
    EXPECT_EQ(link->sendLimit(), 96u * 80);
    passStartSilence();
    const auto audio = ramp(960);
    driver->queue(1, 7680, audio);
    link->micRing().append(audio.data(), 7680);
    link->runPass();
    EXPECT_EQ(takeAll(link->musicRing()), audio);
    const auto requests = driver->takeRequests();
    EXPECT_EQ(requests.back().replyCount, 7680);
    EXPECT_EQ(unmasked(requests.back().words, 1920), audio);
}

// The thread with an audio thread beside it: music streams in, the voice goes
// out, and stopping waits for the thread (run under ThreadSanitizer).
TEST(VADThread, MovesAudioWhileAnotherThreadUsesTheRings)
{
    auto owned = std::make_unique<FakeVirtualCardDriver>();
    auto* driver = owned.get();
    VAD link(std::move(owned));
    driver->repeat = true;
    driver->queue(1, 7680, ramp(960));
    driver->queue(3, 7680, ramp(960));
    ASSERT_TRUE(link.openDriver());
    link.startThread();

    std::atomic<int> blocks {0};
    std::thread audio([&] {
        std::vector<std::int32_t> block(2 * 256, 0);
        // The deadline ends the loop if no music comes, so the test fails on the block count
        // instead of hanging. Silent start blocks count too, as only the bytes taken are looked
        // at.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (blocks < 30 && std::chrono::steady_clock::now() < deadline)
        {
            if (link.musicRing().take(block.data(), block.size() * 4) != 0)
                ++blocks;
            link.listenOnlyRing().take(block.data(), block.size() * 4);
            link.micRing().append(block.data(), block.size() * 4);
            link.treatments().setVoiceLevel(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    link.treatments().setDodge(true);
    // The audio thread has to end first because it uses link. stop then waits for the link thread,
    // so the fake's requests are read with no other thread at work.
    audio.join();
    link.stop();
    EXPECT_FALSE(link.isThreadRunning());
    EXPECT_GE(blocks.load(), 30);
    int sent = 0;
    for (const auto& r : driver->takeRequests())
        sent += r.command == VAD::writeMic;
    EXPECT_GT(sent, 0);
}

} // namespace
