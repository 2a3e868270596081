/*
 * Runs a node graph by recursion: the delivery that completes a node's inputs processes the block
 * and calls deliverInput on each downstream node before it returns. One buffer travels the whole
 * way, so with several downstream nodes a later one receives the samples as the earlier ones left
 * them. Links are plain pointers in fixed tables, so a linked node must outlive its use here.
 */
#include "synth/SynthFilter.h"

namespace Tessera
{

CommonResult SynthFilter::setAudioInputCount(int count)
{
    if (count < 1 || count > maxLinks)
        return Result::notSupported;
    // Arms the countdown too, so a change belongs between blocks: deliveries already counted are
    // forgotten.
    audioInputs_ = pending_ = count;
    return Result::ok;
}

CommonResult SynthFilter::setAudioOutputCount(int count)
{
    if (count < 0 || count > maxLinks)
        return Result::notSupported;
    audioOutputs_ = count;
    return Result::ok;
}

CommonResult SynthFilter::addUpstream(SynthFilter* node, int outputIndex)
{
    if (upstreamCount_ >= maxLinks)
        return Result::notSupported;
    if (!node)
        return Result::nullArgument;
    upstream_[upstreamCount_++] = Link{node, outputIndex};
    return Result::ok;
}

CommonResult SynthFilter::addDownstream(SynthFilter* node, int inputIndex)
{
    if (downstreamCount_ >= maxLinks)
        return Result::notSupported;
    if (!node)
        return Result::nullArgument;
    downstream_[downstreamCount_++] = Link{node, inputIndex};
    return Result::ok;
}

CommonResult SynthFilter::setOutputBuffer(int index, float* buffer)
{
    if (index < 0 || index >= audioOutputs_)
        return Result::notSupported;
    outputs_[index] = buffer;
    return Result::ok;
}

CommonResult SynthFilter::processInPlace(float* buffer, int frames, float sampleRate)
{
    if (audioInputs_ != 1)
        return Result::badAudioInput;
    if (!buffer)
        return Result::nullArgument;
    inputs_[0] = buffer;
    if (frames > 0)
        processAudio(frames, sampleRate);
    return Result::ok;
}

CommonResult SynthFilter::deliverInput(int index, float* buffer, int frames, float sampleRate)
{
    if (index < 0 || index >= audioInputs_)
        return Result::badAudioInput;
    if (!buffer)
        return Result::nullArgument;
    inputs_[index] = buffer;
    // Counts deliveries, not distinct indices, so each input must arrive exactly once per block.
    if (--pending_ > 0)
        return Result::ok;
    pending_ = audioInputs_;
    // An empty block skips the DSP but is still delivered downstream.
    if (frames > 0)
        processAudio(frames, sampleRate);
    CommonResult result = Result::ok;
    for (int i = 0; i < downstreamCount_; ++i)
    {
        const CommonResult r =
            downstream_[i].node->deliverInput(downstream_[i].index, inputs_[0], frames, sampleRate);
        // A failure does not stop the loop: the remaining nodes still get the block, and the first
        // failure is the one answered.
        if (failed(r) && succeeded(result))
            result = r;
    }
    return result;
}

} // namespace Tessera
