#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthEventList.h"
#include "synth/SynthModule.h"
#include "synth/SynthPortDescriptor.h"

#include <cstddef>

namespace Tessera
{

class SynthMemDescriptor;

/** The output part of a module: up to 32 declared outputs, each feeding at most one input,
    each with its event list for the current block (carved from the algorithm's arena) and its
    negotiated capacity in events per block. */
class SynthModSource : public virtual SynthModule
{
public:
    static constexpr int maxOutputs = 32;

    SynthModSource* asSource() override { return this; }

    /** Connects `output` to `input` of `destination`. Fails with index-out-of-range for an
        undeclared output and null-argument for a null destination or an output already in
        use; otherwise answers the destination's `acceptConnection`. */
    CommonResult connect(int output, SynthModDest* destination, int input);
    /** Undoes a connection on both sides; an unconnected output is left alone. */
    CommonResult disconnect(int output);

    /** The list of events `output` carries in the current block, or null when it has none.
        Audio thread. */
    virtual SynthEventList* getEvents(int output) = 0;

    int getOutputCount() const { return numOutputs_; }
    const SynthPortDescriptor& outputDescriptor(int output) const { return outputs_[output]; }
    bool isOutputConnected(int output) const;
    bool anyOutputConnected() const;
    /** Events per block granted to `output`; -1 while unknown. */
    int outputCapacity(int output) const { return capacity_[output]; }

    // Capacity negotiation (run by the algorithm's prepare).
    /** A destination records what it asks of `output`; once every connected output has a
        request the module's `onOutputsRequested` runs. */
    CommonResult recordRequest(int output, int request, int blockSize, float sampleRate);
    /** For a module none of whose outputs is connected: runs `onOutputsRequested` (once per
        negotiation) so that its outputs still get their capacities. */
    CommonResult settleUnconnectedOutputs(int blockSize, float sampleRate);
    void resetSourceNegotiation();
    std::size_t sourceMemoryNeeded() const;
    /** Carves one list per output from the arena; fails with out-of-memory. */
    CommonResult allocateOutputLists(SynthMemDescriptor& arena);
    void releaseOutputLists();

protected:
    SynthModSource() = default;

    void declareOutput(int index, std::int32_t type, std::int32_t kind, const char* name);
    void setOutputType(int output, std::int32_t type) { outputs_[output].type = type; }

    /** Runs once per negotiation when every connected output has a recorded request. The
        default grants each output what was asked of it (for modules without inputs). */
    virtual CommonResult onOutputsRequested(int blockSize, float sampleRate);
    /** Runs just before `output` is connected (a module may settle the output's type). */
    virtual void onConnectingOutput(int /*output*/) {}

    /** Fixes the capacity of `output` and tells the connected input. */
    void grantOutput(int output, int capacity);
    int outputRequest(int output) const { return request_[output]; }
    /** The largest request among the connected outputs (0 when none). */
    int largestOutputRequest() const;
    SynthEventList* outputList(int output) const { return lists_[output]; }

private:
    friend class SynthModDest;
    void clearOutputPeer(int output);

    SynthPortDescriptor outputs_[maxOutputs];
    SynthEventList* lists_[maxOutputs] = {};
    int capacity_[maxOutputs] = {};
    int request_[maxOutputs] = {};
    int numOutputs_ = 0;
    bool requestsHandled_ = false;
};

} // namespace Tessera
