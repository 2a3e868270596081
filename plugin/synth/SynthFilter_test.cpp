/*
 * Checks the delivery rules of the audio node with small nodes that leave two traces, a letter in
 * a shared log for the order of processing and an offset on the samples for the in-place result.
 * Nodes keep a reference to the log, so each test declares the log first and it is destroyed last.
 */
#include "synth/SynthFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessera
{
namespace
{

/** Appends its tag to a shared log and adds its number to every sample. */
class TaggingNode : public SynthFilter
{
public:
    TaggingNode(std::string& log, char tag, float add) : log_(log), tag_(tag), add_(add) {}

protected:
    void processAudio(int frames, float) override
    {
        log_ += tag_;
        for (int i = 0; i < frames; ++i)
            inputBuffer(0)[i] += add_;
    }

private:
    std::string& log_;
    char tag_;
    float add_;
};

} // namespace

TEST(SynthFilter, DeliveringToTheFirstNodeRunsTheChainInPlaceInOrder)
{
    std::string log;
    TaggingNode a(log, 'a', 1.0f), b(log, 'b', 10.0f), c(log, 'c', 100.0f);
    ASSERT_EQ(a.addDownstream(&b, 0), Result::ok);
    ASSERT_EQ(b.addDownstream(&c, 0), Result::ok);
    float samples[3] = {0.0f, 1.0f, 2.0f};
    ASSERT_EQ(a.deliverInput(0, samples, 3, 44100.0f), Result::ok);
    EXPECT_EQ(log, "abc");
    // 2 + 1 + 10 + 100: the caller's own array carries the sum, so all three nodes worked on the
    // same buffer.
    EXPECT_FLOAT_EQ(samples[2], 113.0f);
}

TEST(SynthFilter, WaitsForEveryAudioInputBeforeProcessing)
{
    std::string log;
    TaggingNode node(log, 'n', 0.0f);
    ASSERT_EQ(node.setAudioInputCount(2), Result::ok);
    float left[1] = {}, right[1] = {};
    // Input 1 may arrive before input 0; processing waits for the second delivery.
    ASSERT_EQ(node.deliverInput(1, right, 1, 44100.0f), Result::ok);
    EXPECT_EQ(log, "");
    ASSERT_EQ(node.deliverInput(0, left, 1, 44100.0f), Result::ok);
    EXPECT_EQ(log, "n");
    // One delivery of the two needed; without rearming it would add a second n.
    ASSERT_EQ(node.deliverInput(0, left, 1, 44100.0f), Result::ok);
    EXPECT_EQ(log, "n") << "the countdown is armed again";
}

TEST(SynthFilter, RefusesBadInputIndexAndTooManyLinks)
{
    std::string log;
    TaggingNode node(log, 'n', 0.0f), other(log, 'o', 0.0f);
    float samples[1] = {};
    EXPECT_EQ(node.deliverInput(1, samples, 1, 44100.0f), Result::badAudioInput);
    EXPECT_EQ(node.deliverInput(-1, samples, 1, 44100.0f), Result::badAudioInput);
    EXPECT_EQ(node.deliverInput(0, nullptr, 1, 44100.0f), Result::nullArgument);
    for (int i = 0; i < SynthFilter::maxLinks; ++i)
    {
        ASSERT_EQ(node.addDownstream(&other, 0), Result::ok);
        ASSERT_EQ(node.addUpstream(&other, 0), Result::ok);
    }
    EXPECT_EQ(node.addDownstream(&other, 0), Result::notSupported);
    EXPECT_EQ(node.addUpstream(&other, 0), Result::notSupported);
    // The refused deliveries returned before the countdown, so none reached processAudio.
    EXPECT_EQ(log, "");
}

} // namespace Tessera
