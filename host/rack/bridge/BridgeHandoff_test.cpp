/*
 * Exercises both sides of the block handoff inside one process, with a plain SharedBlock on the
 * heap in place of shared memory. A NegatingPeer thread plays the bridge, so a processed block is
 * recognised by its flipped sign and a passed-through block by its unchanged samples. Other tests
 * leave the block unserved to stand for a dead bridge. Waits that should be cut short are given
 * long limits, and waits that should expire are given a few milliseconds.
 */
#include "rack/bridge/BridgeHandoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using sonaro::bridge::HostHandoff;
using sonaro::bridge::SharedBlock;
using namespace std::chrono_literals;

// Two different ramps, so swapped channels would show: sample 10 is 0.01 on the left and -0.02 on
// the right. The channel pointers refer to this object's own vectors, so a copy would still point
// into the source.
struct Stereo
{
    std::vector<float> left, right;
    float* channels[2];
    explicit Stereo(int n) : left(static_cast<size_t>(n)), right(static_cast<size_t>(n))
    {
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t>(i)] = 0.001f * static_cast<float>(i);
            right[static_cast<size_t>(i)] = -0.002f * static_cast<float>(i);
        }
        channels[0] = left.data();
        channels[1] = right.data();
    }
};

/** A bridge on a thread that negates every sample, optionally held before each answer. */
class NegatingPeer
{
public:
    explicit NegatingPeer(SharedBlock& b, bool hold = false) : block(b), holding(hold)
    {
        thread = std::thread([this] {
            // Each round waits at most 20 ms for a block, which bounds how long the destructor's
            // join takes when no more blocks come.
            while (!stop.load())
                sonaro::bridge::serveOneBlock(block, 20ms, [this](float* const* ch, int nc, int ns) {
                    served.fetch_add(1);
                    // The hold also watches the stop flag; otherwise destroying a peer that was
                    // never released would block in join.
                    while (holding.load() && !stop.load())
                        std::this_thread::yield();
                    for (int c = 0; c < nc; ++c)
                        for (int i = 0; i < ns; ++i)
                            ch[c][i] = -ch[c][i];
                });
        });
    }
    ~NegatingPeer()
    {
        stop.store(true);
        thread.join();
    }
    void release() { holding.store(false); }
    int servedCount() const { return served.load(); }

private:
    SharedBlock& block;
    std::atomic<bool> holding;
    std::atomic<bool> stop{false};
    std::atomic<int> served{0};
    std::thread thread;
};

TEST(BridgeHandoff, ABlockAnsweredInTimeComesBackProcessedInPlace)
{
    auto block = std::make_unique<SharedBlock>();
    NegatingPeer peer(*block);
    HostHandoff handoff(*block);
    // The same handoff and peer serve all four sizes, so the request number goes on counting from
    // block to block.
    for (const int n : {240, 480, 960, 1920})
    {
        Stereo audio(n);
        // A whole second: the answer, not the deadline, ends the wait.
        ASSERT_EQ(handoff.process(audio.channels, 2, n, 1s, 10s), HostHandoff::Outcome::processed);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_FLOAT_EQ(audio.left[static_cast<size_t>(i)], -0.001f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(audio.right[static_cast<size_t>(i)], 0.002f * static_cast<float>(i));
        }
    }
}

TEST(BridgeHandoff, APeerThatDoesNotAnswerInTimeLeavesTheInputAndIsNotHandedTheNextBlock)
{
    auto block = std::make_unique<SharedBlock>();
    NegatingPeer peer(*block, true);
    HostHandoff handoff(*block);
    Stereo audio(256);
    // Built from the same ramp, this serves as an untouched copy of the input.
    const Stereo original(256);

    EXPECT_EQ(handoff.process(audio.channels, 2, 256, 1ms, 10s), HostHandoff::Outcome::late);
    EXPECT_EQ(audio.left, original.left);
    EXPECT_EQ(audio.right, original.right);

    // Still busy with the first block: the second is passed through without being handed over.
    const auto requested = block->request.load();
    // The earlier request is still unanswered, so process returns before it copies or counts
    // anything.
    EXPECT_EQ(handoff.process(audio.channels, 2, 256, 1ms, 10s), HostHandoff::Outcome::late);
    EXPECT_EQ(block->request.load(), requested);
    EXPECT_EQ(audio.left, original.left);

    // Once the peer has answered, blocks go through again.
    peer.release();
    // Without this wait the next call could still find the first block pending and return late.
    while (block->done.load() < requested)
        std::this_thread::yield();
    EXPECT_EQ(handoff.process(audio.channels, 2, 256, 1s, 10s), HostHandoff::Outcome::processed);
    EXPECT_FLOAT_EQ(audio.left[10], -original.left[10]);
}

TEST(BridgeHandoff, ADeadPeerIsHungOnceItHasAnsweredNothingForTheHangTime)
{
    // With no server, the first call hands its block over and waits 1 ms; the second finds that
    // block unanswered and returns without waiting.
    auto block = std::make_unique<SharedBlock>(); // nobody serves it
    HostHandoff handoff(*block);
    Stereo audio(128);
    const Stereo original(128);
    EXPECT_EQ(handoff.process(audio.channels, 2, 128, 1ms, 1h), HostHandoff::Outcome::late);
    EXPECT_EQ(handoff.process(audio.channels, 2, 128, 1ms, 1h), HostHandoff::Outcome::late);

    // A new handoff starts from the request number already in the block, so it too finds an
    // unanswered block. With a hang time of zero, the lateness of 0 ns already reaches the limit
    // and the first call reports hung.
    HostHandoff impatient(*block);
    EXPECT_EQ(impatient.process(audio.channels, 2, 128, 1ms, 0ms), HostHandoff::Outcome::hung);
    EXPECT_EQ(audio.left, original.left);
}

TEST(BridgeHandoff, ABridgeThatHasEndedEndsTheWaitAtOnce)
{
    auto block = std::make_unique<SharedBlock>(); // nobody serves it
    HostHandoff handoff(*block);
    Stereo audio(64);
    const Stereo original(64);
    std::promise<HostHandoff::Outcome> outcome;
    // The hang time of 1 h keeps the outcome at late, so only the end of the wait is tested.
    std::thread audioThread([&] { outcome.set_value(handoff.process(audio.channels, 2, 64, 30s, 1h)); });
    // Once the block is handed over the audio thread waits for 30 s; the end of the bridge frees it.
    while (block->request.load() == 0)
        std::this_thread::yield();
    HostHandoff::abandon(*block);
    auto result = outcome.get_future();
    // 15 s is well below the 30 s wait, so a result by then proves that abandon ended it and not
    // the deadline.
    EXPECT_EQ(result.wait_for(15s), std::future_status::ready);
    audioThread.join();
    EXPECT_EQ(result.get(), HostHandoff::Outcome::late);
    EXPECT_EQ(audio.left, original.left);
    // And no later block is handed over.
    const auto requested = block->request.load();
    // Were this block handed over, the call would sleep for up to an hour; it returns at once
    // because the bridge is marked gone.
    EXPECT_EQ(handoff.process(audio.channels, 2, 64, 1h, 1h), HostHandoff::Outcome::late);
    EXPECT_EQ(block->request.load(), requested);
}

TEST(BridgeHandoff, TheWaitEndsAtTheDeadlineNotLater)
{
    auto block = std::make_unique<SharedBlock>();
    HostHandoff handoff(*block);
    Stereo audio(64);
    // The audio thread's bound: a dead peer costs the wait and nothing more (generous upper bound).
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(handoff.process(audio.channels, 2, 64, 5ms, 1h), HostHandoff::Outcome::late);
    const auto took = std::chrono::steady_clock::now() - start;
    // Nothing answers or abandons the block, so the wait must last its full 5 ms.
    EXPECT_GE(took, 5ms);
    EXPECT_LT(took, 2s);
}

TEST(BridgeHandoff, ChannelsAndSamplesBeyondTheBlockAreNotHandedOver)
{
    auto block = std::make_unique<SharedBlock>();
    NegatingPeer peer(*block);
    HostHandoff handoff(*block);
    // Two channels more than the block can carry, all filled with 1.0, so each channel shows
    // whether it was negated.
    std::vector<std::vector<float>> data(SharedBlock::maxChannels + 2, std::vector<float>(16, 1.0f));
    std::vector<float*> channels;
    for (auto& channel : data)
        channels.push_back(channel.data());
    ASSERT_EQ(handoff.process(channels.data(), static_cast<int>(channels.size()), 16, 1s, 10s),
              HostHandoff::Outcome::processed);
    EXPECT_EQ(data[0][0], -1.0f);
    EXPECT_EQ(data[SharedBlock::maxChannels - 1][0], -1.0f);
    // The first channel past the limit is neither copied in nor copied back, so it keeps its
    // input.
    EXPECT_EQ(data[SharedBlock::maxChannels][0], 1.0f);
}

} // namespace
