/*
 * Keeps the outputs of a module: their links, their negotiated capacities and their event lists.
 * After a reset the destinations record their requests, and the last missing one triggers
 * onOutputsRequested, which by default grants every output what was asked. Only then are the
 * capacities known from which sourceMemoryNeeded and allocateOutputLists work. In capacities and
 * requests -1 marks a value not yet known, so recorded and granted values are raised to at least
 * 0.
 */
#include "synth/SynthModSource.h"

#include "synth/SynthMemDescriptor.h"
#include "synth/SynthModDest.h"

#include <algorithm>
#include <cstring>

namespace Tessera
{

void SynthModSource::declareOutput(int index, std::int32_t type, std::int32_t kind,
                                   const char* name)
{
    if (index < 0 || index >= maxOutputs)
        return;
    auto& port = outputs_[index];
    port.type = type;
    port.kind = kind;
    std::strncpy(port.name, name ? name : "", sizeof(port.name) - 1);
    // strncpy leaves no terminator when the name fills the field.
    port.name[sizeof(port.name) - 1] = 0;
    capacity_[index] = -1;
    // The count follows the highest index: declaring only output 3 makes four outputs.
    numOutputs_ = std::max(numOutputs_, index + 1);
}

bool SynthModSource::isOutputConnected(int output) const
{
    return output >= 0 && output < numOutputs_ && outputs_[output].peer != nullptr;
}

bool SynthModSource::anyOutputConnected() const
{
    for (int i = 0; i < numOutputs_; ++i)
        if (outputs_[i].peer)
            return true;
    return false;
}

CommonResult SynthModSource::connect(int output, SynthModDest* destination, int input)
{
    if (output < 0 || output >= numOutputs_)
        return Result::notSupported;
    if (!destination || outputs_[output].peer)
        return Result::nullArgument;
    onConnectingOutput(output);
    outputs_[output].peer = destination;
    outputs_[output].peerPort = input;
    capacity_[output] = -1;
    const CommonResult result = destination->acceptConnection(input, this, output);
    // The destination refuses, or ignores an input that is already taken: either way this
    // output must not stay half connected.
    if (failed(result) || !destination->isConnectedTo(input, this, output))
        clearOutputPeer(output);
    // Answers the destination's result even when the link was undone above; isOutputConnected
    // tells whether it holds.
    return result;
}

CommonResult SynthModSource::disconnect(int output)
{
    if (output < 0 || output >= numOutputs_)
        return Result::notSupported;
    // The destination goes first, because clearOutputPeer wipes the peer and port needed here.
    if (auto* destination = static_cast<SynthModDest*>(outputs_[output].peer))
        destination->clearInputPeer(outputs_[output].peerPort);
    clearOutputPeer(output);
    return Result::ok;
}

void SynthModSource::clearOutputPeer(int output)
{
    outputs_[output].peer = nullptr;
    outputs_[output].peerPort = 0;
    capacity_[output] = -1;
}

void SynthModSource::resetSourceNegotiation()
{
    requestsHandled_ = false;
    for (int i = 0; i < numOutputs_; ++i)
    {
        capacity_[i] = -1;
        // Outputs without a peer count as having asked for 0, so they hold nobody up.
        request_[i] = outputs_[i].peer ? -1 : 0;
    }
}

CommonResult SynthModSource::recordRequest(int output, int request, int blockSize, float sampleRate)
{
    if (output < 0 || output >= numOutputs_)
        return Result::notSupported;
    request_[output] = std::max(request, 0);
    if (requestsHandled_)
        return Result::ok;
    // With outputs 0 and 2 of three connected, the requests start as -1, 0, -1; after 512 for
    // output 2 one is still missing, and the request for output 0 completes the set.
    for (int i = 0; i < numOutputs_; ++i)
        if (request_[i] < 0)
            return Result::ok;
    // Set before the call, so that a request arriving during it is only stored.
    requestsHandled_ = true;
    return onOutputsRequested(blockSize, sampleRate);
}

CommonResult SynthModSource::settleUnconnectedOutputs(int blockSize, float sampleRate)
{
    if (requestsHandled_ || anyOutputConnected())
        return Result::ok;
    requestsHandled_ = true;
    return onOutputsRequested(blockSize, sampleRate);
}

CommonResult SynthModSource::onOutputsRequested(int, float)
{
    for (int i = 0; i < numOutputs_; ++i)
        grantOutput(i, request_[i]);
    return Result::ok;
}

void SynthModSource::grantOutput(int output, int capacity)
{
    capacity_[output] = std::max(capacity, 0);
    if (auto* destination = static_cast<SynthModDest*>(outputs_[output].peer))
        destination->recordGrant(outputs_[output].peerPort, capacity_[output]);
}

int SynthModSource::largestOutputRequest() const
{
    int largest = 0;
    for (int i = 0; i < numOutputs_; ++i)
        if (outputs_[i].peer)
            largest = std::max(largest, request_[i]);
    return largest;
}

std::size_t SynthModSource::sourceMemoryNeeded() const
{
    std::size_t bytes = 0;
    for (int i = 0; i < numOutputs_; ++i)
        bytes += SynthEventList::bytesFor(capacity_[i]);
    return bytes;
}

CommonResult SynthModSource::allocateOutputLists(SynthMemDescriptor& arena)
{
    // Asks for the same sizes that sourceMemoryNeeded adds up; the two loops must stay in step or
    // the arena runs short.
    for (int i = 0; i < numOutputs_; ++i)
    {
        void* memory = arena.allocate(SynthEventList::bytesFor(capacity_[i]));
        if (!memory)
            return Result::outOfMemory;
        lists_[i] = SynthEventList::initialise(memory, capacity_[i]);
    }
    return Result::ok;
}

void SynthModSource::releaseOutputLists()
{
    // Only the pointers are dropped; the memory belongs to the arena.
    std::fill(std::begin(lists_), std::end(lists_), nullptr);
}

} // namespace Tessera
