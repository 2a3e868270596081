#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthEventList.h"
#include "synth/SynthModule.h"
#include "synth/SynthPortDescriptor.h"

#include <cstddef>

namespace Tessera
{

class SynthMemDescriptor;

/** The input part of a module: up to 32 declared inputs, each fed by at most one output, and
    the merge list in which the events of several inputs are combined for the current block. */
class SynthModDest : public virtual SynthModule
{
public:
    static constexpr int maxInputs = 32;

    SynthModDest* asDest() override { return this; }

    /** Called by `SynthModSource::connect`. Answers 0 without change when the input is already
        connected; fails with index-out-of-range or null-argument. */
    CommonResult acceptConnection(int input, SynthModSource* source, int output);
    /** Undoes a connection on both sides; an unconnected input is left alone. */
    CommonResult dropConnection(int input);
    bool isConnectedTo(int input, const SynthModSource* source, int output) const;

    int getInputCount() const { return numInputs_; }
    const SynthPortDescriptor& inputDescriptor(int input) const { return inputs_[input]; }
    bool isInputConnected(int input) const;
    /** Set when a bipolar output feeds an input declared unipolar. */
    bool isBipolarIntoUnipolar(int input) const { return bipolarIntoUnipolar_[input]; }
    /** Events per block granted to `input`; -1 while unknown. */
    int inputCapacity(int input) const { return capacity_[input]; }
    int inputCapacitySum() const { return capacitySum_; }

    /** The events of this block on all inputs: with one input, that input's source list as it
        is; with several, the lists merged by offset (the lower input index first on equal
        offsets) with the input index in each event's high 8 bits. Null when there are none.
        Each input's source is pulled exactly once per call. Audio thread. */
    SynthEventList* mergeInputs();

    /** The update interval in milliseconds this module asks of its sources (0: none). */
    virtual float updateIntervalMs() const { return 0.0f; }

    // Capacity negotiation (run by the algorithm's prepare).
    /** Asks each input's source for floor(blockSize / (t * sampleRate * 0.001) + 1) events,
        with t the update interval, or `blockSize` when no interval is set. */
    CommonResult negotiate(int blockSize, float sampleRate);
    /** A source tells the capacity it granted to `input`. */
    void recordGrant(int input, int capacity);
    void resetDestNegotiation();
    std::size_t destMemoryNeeded() const;
    CommonResult allocateMergeList(SynthMemDescriptor& arena);
    void releaseMergeList() { mergeList_ = nullptr; }

protected:
    SynthModDest() = default;

    /** The events of this block on all inputs as `mergeInputs` answers them, except that a
        lone list among several inputs is not copied: `input` is then the index of the input
        it came from (the events' own high bits are to be ignored). Otherwise `input` is -1
        and each event carries its input index in its high bits as `mergeInputs` tags it.
        `count` is 0 when there are no events. Pulls each input's source exactly once. */
    struct InputEvents
    {
        const SynthEvent* events = nullptr;
        int count = 0;
        int input = -1;
        SynthEventList* list = nullptr; ///< the list `events` lie in when `input` is -1
    };
    InputEvents pullInputs();

    void declareInput(int index, std::int32_t type, std::int32_t kind, const char* name);

    /** Asks every connected input's source for `request` events per block. */
    CommonResult requestAllInputs(int request, int blockSize, float sampleRate);
    /** Runs once per negotiation when every input's capacity is known. */
    virtual void onInputsGranted() {}

private:
    friend class SynthModSource;
    void clearInputPeer(int input);
    CommonResult requestInputs(const int* requests, int blockSize, float sampleRate);

    SynthPortDescriptor inputs_[maxInputs];
    std::int32_t declaredType_[maxInputs] = {};
    bool bipolarIntoUnipolar_[maxInputs] = {};
    int capacity_[maxInputs] = {};
    int numInputs_ = 0;
    int capacitySum_ = 0;
    bool grantsHandled_ = false;
    SynthEventList* mergeList_ = nullptr;
};

} // namespace Tessera
