#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthModule.h"

namespace Tessera
{

/** The framework's audio node: a module that processes one block of 32-bit float samples in
    place once all of its audio inputs have been delivered, and then delivers the block to
    each downstream node in list order. A chain of nodes runs by delivering the block to its
    first node. Audio thread. */
class SynthFilter : public virtual SynthModule
{
public:
    static constexpr int maxLinks = 16;

    /** Refused with index-out-of-range above 16. */
    CommonResult setAudioInputCount(int count);
    CommonResult setAudioOutputCount(int count);
    int getAudioInputCount() const { return audioInputs_; }

    /** Refused with index-out-of-range when 16 entries are used. */
    CommonResult addUpstream(SynthFilter* node, int outputIndex);
    CommonResult addDownstream(SynthFilter* node, int inputIndex);
    CommonResult setOutputBuffer(int index, float* buffer);

    /** Hands input `index` its samples; answers 0x80000007 for an index outside the audio
        inputs. When the last expected input has arrived, processes input 0 in place and
        delivers it downstream. */
    CommonResult deliverInput(int index, float* buffer, int frames, float sampleRate);
    /** Processes `buffer` in place as the only input of a one-input node, without delivering
        it downstream: for a caller that runs the stages of its chains itself. Answers
        0x80000007 for a node with more inputs. */
    CommonResult processInPlace(float* buffer, int frames, float sampleRate);

protected:
    SynthFilter() = default;

    /** The node's DSP on its input buffer 0, in place. */
    virtual void processAudio(int frames, float sampleRate) = 0;
    float* inputBuffer(int index) const { return inputs_[index]; }
    /** Sets input 0 for a block processed by the node's own caller (see processInPlace). */
    void takeBuffer(float* buffer) { inputs_[0] = buffer; }

private:
    struct Link
    {
        SynthFilter* node;
        int index;
    };

    int audioInputs_ = 1;
    int audioOutputs_ = 1;
    int pending_ = 1;
    float* inputs_[maxLinks] = {};
    float* outputs_[maxLinks] = {};
    Link upstream_[maxLinks] = {};
    int upstreamCount_ = 0;
    Link downstream_[maxLinks] = {};
    int downstreamCount_ = 0;
};

} // namespace Tessera
