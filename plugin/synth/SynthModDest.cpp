/*
 * Keeps the input side of a module: which source output feeds each input, how many events per
 * block it may deliver, and how the events of several inputs become one ordered list. Negotiation
 * has a fixed order: `resetDestNegotiation` marks what is unknown, requests go to the sources,
 * `recordGrant` collects the answers and fires `onInputsGranted` once, and then `capacitySum_` can
 * size the merge list. During a block `pullInputs` does the merging, and `mergeInputs` adds a
 * tagged copy when a lone list came back unmerged.
 */
#include "synth/SynthModDest.h"

#include "synth/SynthMemDescriptor.h"
#include "synth/SynthModSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessera
{

// An index outside 0 to 31 is ignored. `numInputs_` becomes the highest declared index plus one,
// so a skipped index counts as an input too.
void SynthModDest::declareInput(int index, std::int32_t type, std::int32_t kind, const char* name)
{
    if (index < 0 || index >= maxInputs)
        return;
    auto& port = inputs_[index];
    port.type = type;
    port.kind = kind;
    // `strncpy` writes no terminator when the name fills the buffer, so the last byte is set by
    // hand. A null name becomes an empty one.
    std::strncpy(port.name, name ? name : "", sizeof(port.name) - 1);
    port.name[sizeof(port.name) - 1] = 0;
    // Kept apart from `port.type`, which a connection may overwrite, so that `clearInputPeer` can
    // restore it.
    declaredType_[index] = type;
    capacity_[index] = -1;
    numInputs_ = std::max(numInputs_, index + 1);
}

bool SynthModDest::isInputConnected(int input) const
{
    return input >= 0 && input < numInputs_ && inputs_[input].peer != nullptr;
}

bool SynthModDest::isConnectedTo(int input, const SynthModSource* source, int output) const
{
    return isInputConnected(input) && inputs_[input].peer == source &&
           inputs_[input].peerPort == output;
}

// An ok result does not prove that this source was taken, because a busy input answers ok as well;
// `isConnectedTo` tells the two cases apart.
CommonResult SynthModDest::acceptConnection(int input, SynthModSource* source, int output)
{
    if (input < 0 || input >= numInputs_)
        return Result::notSupported;
    if (!source)
        return Result::nullArgument;
    if (inputs_[input].peer)
        return Result::ok;
    auto& port = inputs_[input];
    port.peer = source;
    port.peerPort = output;
    const std::int32_t sourceType = source->outputDescriptor(output).type;
    // The type is settled before the flag below: an any-type input fed by a bipolar output becomes
    // bipolar itself and is not flagged, while a declared unipolar input keeps its type and is.
    if (port.type == portAny)
        port.type = sourceType;
    bipolarIntoUnipolar_[input] = port.type == portUnipolar && sourceType == portBipolar;
    capacity_[input] = -1;
    return Result::ok;
}

CommonResult SynthModDest::dropConnection(int input)
{
    if (input < 0 || input >= numInputs_)
        return Result::notSupported;
    // The source is told first, because `clearInputPeer` wipes the peer and port number needed to
    // reach it.
    if (auto* source = static_cast<SynthModSource*>(inputs_[input].peer))
        source->clearOutputPeer(inputs_[input].peerPort);
    clearInputPeer(input);
    return Result::ok;
}

void SynthModDest::clearInputPeer(int input)
{
    inputs_[input].peer = nullptr;
    inputs_[input].peerPort = 0;
    inputs_[input].type = declaredType_[input];
    bipolarIntoUnipolar_[input] = false;
    capacity_[input] = -1;
}

// Must run before a new negotiation, since `grantsHandled_` blocks a second round. An unconnected
// input gets 0 because no source will grant it anything; left at -1 it would stop `recordGrant`
// from completing.
void SynthModDest::resetDestNegotiation()
{
    grantsHandled_ = false;
    capacitySum_ = 0;
    for (int i = 0; i < numInputs_; ++i)
        capacity_[i] = inputs_[i].peer ? -1 : 0;
}

CommonResult SynthModDest::negotiate(int blockSize, float sampleRate)
{
    const float interval = updateIntervalMs();
    int request = blockSize;
    // With a 10 ms interval at 44100 Hz, one interval is 441 samples, so a block of 512 asks for
    // floor(512 / 441 + 1) = 2 events. An interval or rate of 0 would divide by zero and keeps the
    // plain block size instead.
    if (interval != 0.0f && sampleRate > 0.0f)
        request =
            int(std::floor(double(blockSize) / (double(interval) * sampleRate * 0.001) + 1.0));
    return requestAllInputs(request, blockSize, sampleRate);
}

CommonResult SynthModDest::requestAllInputs(int request, int blockSize, float sampleRate)
{
    int requests[maxInputs];
    std::fill(std::begin(requests), std::end(requests), request);
    return requestInputs(requests, blockSize, sampleRate);
}

// Stops at the first source that refuses; requests already recorded with earlier sources are not
// taken back here.
CommonResult SynthModDest::requestInputs(const int* requests, int blockSize, float sampleRate)
{
    bool anyConnected = false;
    for (int i = 0; i < numInputs_; ++i)
    {
        if (!inputs_[i].peer)
            continue;
        anyConnected = true;
        auto* source = static_cast<SynthModSource*>(inputs_[i].peer);
        const CommonResult result =
            source->recordRequest(inputs_[i].peerPort, requests[i], blockSize, sampleRate);
        if (failed(result))
            return result;
    }
    // Input -1 stores no capacity and just runs the completeness check. After a reset the
    // unconnected inputs all stand at 0, so `onInputsGranted` still fires, with a sum of 0.
    if (!anyConnected)
        recordGrant(-1, 0); // nothing to wait for
    return Result::ok;
}

void SynthModDest::recordGrant(int input, int capacity)
{
    // A negative grant is stored as 0, since a value below 0 means unknown and would hold up the
    // sum.
    if (input >= 0 && input < numInputs_)
        capacity_[input] = std::max(capacity, 0);
    if (grantsHandled_)
        return;
    // With three inputs at 4, unknown and 0 the loop returns early; once the second is granted 8,
    // the sum is 12 and the hook runs.
    int sum = 0;
    for (int i = 0; i < numInputs_; ++i)
    {
        if (capacity_[i] < 0)
            return;
        sum += capacity_[i];
    }
    // Set before the hook, so a grant that arrives while it runs cannot start it again.
    grantsHandled_ = true;
    capacitySum_ = sum;
    onInputsGranted();
}

// Valid once the grants are in. The condition and size must stay the same as in
// `allocateMergeList`, or the amount announced would differ from the amount taken.
std::size_t SynthModDest::destMemoryNeeded() const
{
    return numInputs_ >= 2 ? SynthEventList::bytesFor(capacitySum_) : 0;
}

CommonResult SynthModDest::allocateMergeList(SynthMemDescriptor& arena)
{
    // Cleared first, so that a failed allocation leaves null and not the previous list;
    // `pullInputs` then answers no events.
    mergeList_ = nullptr;
    if (numInputs_ < 2)
        return Result::ok;
    void* memory = arena.allocate(SynthEventList::bytesFor(capacitySum_));
    if (!memory)
        return Result::outOfMemory;
    mergeList_ = SynthEventList::initialise(memory, capacitySum_);
    return Result::ok;
}

SynthEventList* SynthModDest::mergeInputs()
{
    const InputEvents in = pullInputs();
    if (in.input < 0)
        return in.list;
    // Usually only the modulation input has events: a tagged copy (`pullInputs` answers a
    // lone list only when the merge list holds it all).
    const std::uint32_t tag = SynthEvent::makePosition(0, in.input);
    SynthEvent* const copy = mergeList_->events();
    // The low 24 bits keep the offset and the high 8 are replaced by this module's input index, so
    // offset 5 from input 2 becomes 0x02000005.
    for (int i = 0; i < in.count; ++i)
        copy[i] = SynthEvent{(in.events[i].position & 0xFFFFFFu) | tag, in.events[i].value};
    mergeList_->count = in.count;
    return mergeList_;
}

SynthModDest::InputEvents SynthModDest::pullInputs()
{
    InputEvents answer;
    if (numInputs_ == 1)
    {
        auto* source = static_cast<SynthModSource*>(inputs_[0].peer);
        SynthEventList* list = source ? source->getEvents(inputs_[0].peerPort) : nullptr;
        if (list && list->count > 0)
            answer = InputEvents{list->events(), list->count, -1, list};
        return answer;
    }
    if (!mergeList_)
        return answer;

    // Pull every input once, in input order, and keep the lists that have events.
    const SynthEventList* lists[maxInputs];
    // Maps a slot in `lists` back to its input, as silent and unconnected inputs get no slot.
    int inputOf[maxInputs];
    int used = 0;
    for (int i = 0; i < numInputs_; ++i)
    {
        auto* source = static_cast<SynthModSource*>(inputs_[i].peer);
        if (!source)
            continue;
        const SynthEventList* list = source->getEvents(inputs_[i].peerPort);
        if (list && list->count > 0)
        {
            lists[used] = list;
            inputOf[used++] = i;
        }
    }
    if (used == 0)
        return answer;

    mergeList_->clear();
    SynthEventList::Appender out(*mergeList_);
    if (used == 1)
    {
        // The lone list as it is, unless the merge list could not hold it all (then the
        // copy keeps the rule that the last slot is overwritten).
        const SynthEventList& list = *lists[0];
        if (list.count <= mergeList_->capacity)
            return InputEvents{list.events(), list.count, inputOf[0], nullptr};
        for (const SynthEvent& event : list)
            out.push(event.offset(), inputOf[0], event.value);
    }
    else if (used == 2)
    {
        const SynthEvent* a = lists[0]->begin();
        const SynthEvent* const aEnd = lists[0]->end();
        const SynthEvent* b = lists[1]->begin();
        const SynthEvent* const bEnd = lists[1]->end();
        const std::uint32_t tagA = SynthEvent::makePosition(0, inputOf[0]);
        const std::uint32_t tagB = SynthEvent::makePosition(0, inputOf[1]);
        // Only the heads are compared, so each source list must already be in offset order.
        while (a != aEnd && b != bEnd)
        {
            // On equal offsets the lower input (the first list) goes first.
            const int offsetA = a->offset();
            const int offsetB = b->offset();
            if (offsetB < offsetA)
            {
                out.push(tagB | std::uint32_t(offsetB), b->value);
                ++b;
            }
            else
            {
                out.push(tagA | std::uint32_t(offsetA), a->value);
                ++a;
            }
        }
        for (; a != aEnd; ++a)
            out.push(tagA | std::uint32_t(a->offset()), a->value);
        for (; b != bEnd; ++b)
            out.push(tagB | std::uint32_t(b->offset()), b->value);
    }
    else
    {
        // `next` holds one read position per list. The strict comparison below keeps the first of
        // equal offsets, and as `lists` is filled in input order, that is the lowest input.
        int next[maxInputs] = {};
        for (;;)
        {
            int chosen = -1;
            int chosenOffset = 0;
            for (int k = 0; k < used; ++k)
            {
                if (next[k] >= lists[k]->count)
                    continue;
                const int offset = lists[k]->events()[next[k]].offset();
                if (chosen < 0 || offset < chosenOffset)
                {
                    chosen = k;
                    chosenOffset = offset;
                }
            }
            if (chosen < 0)
                break;
            const SynthEvent& event = lists[chosen]->events()[next[chosen]++];
            out.push(chosenOffset, inputOf[chosen], event.value);
        }
    }
    out.finish();
    return InputEvents{mergeList_->events(), mergeList_->count, -1, mergeList_};
}

} // namespace Tessera
