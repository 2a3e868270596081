#include "synth/SynthModDest.h"

#include "synth/SynthMemDescriptor.h"
#include "synth/SynthModSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessera
{

void SynthModDest::declareInput(int index, std::int32_t type, std::int32_t kind, const char* name)
{
    if (index < 0 || index >= maxInputs)
        return;
    auto& port = inputs_[index];
    port.type = type;
    port.kind = kind;
    std::strncpy(port.name, name ? name : "", sizeof(port.name) - 1);
    port.name[sizeof(port.name) - 1] = 0;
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
    if (!anyConnected)
        recordGrant(-1, 0); // nothing to wait for
    return Result::ok;
}

void SynthModDest::recordGrant(int input, int capacity)
{
    if (input >= 0 && input < numInputs_)
        capacity_[input] = std::max(capacity, 0);
    if (grantsHandled_)
        return;
    int sum = 0;
    for (int i = 0; i < numInputs_; ++i)
    {
        if (capacity_[i] < 0)
            return;
        sum += capacity_[i];
    }
    grantsHandled_ = true;
    capacitySum_ = sum;
    onInputsGranted();
}

std::size_t SynthModDest::destMemoryNeeded() const
{
    return numInputs_ >= 2 ? SynthEventList::bytesFor(capacitySum_) : 0;
}

CommonResult SynthModDest::allocateMergeList(SynthMemDescriptor& arena)
{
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
    if (numInputs_ == 1)
    {
        auto* source = static_cast<SynthModSource*>(inputs_[0].peer);
        SynthEventList* list = source ? source->getEvents(inputs_[0].peerPort) : nullptr;
        return list && list->count > 0 ? list : nullptr;
    }
    if (!mergeList_)
        return nullptr;

    const SynthEventList* lists[maxInputs] = {};
    int next[maxInputs] = {};
    bool any = false;
    for (int i = 0; i < numInputs_; ++i)
    {
        auto* source = static_cast<SynthModSource*>(inputs_[i].peer);
        if (!source)
            continue;
        const SynthEventList* list = source->getEvents(inputs_[i].peerPort);
        if (list && list->count > 0)
        {
            lists[i] = list;
            any = true;
        }
    }
    if (!any)
        return nullptr;

    mergeList_->clear();
    for (;;)
    {
        int chosen = -1;
        int chosenOffset = 0;
        for (int i = 0; i < numInputs_; ++i)
        {
            if (!lists[i] || next[i] >= lists[i]->count)
                continue;
            const int offset = lists[i]->events()[next[i]].offset();
            if (chosen < 0 || offset < chosenOffset)
            {
                chosen = i;
                chosenOffset = offset;
            }
        }
        if (chosen < 0)
            break;
        const SynthEvent& event = lists[chosen]->events()[next[chosen]++];
        mergeList_->push(chosenOffset, chosen, event.value);
    }
    return mergeList_;
}

} // namespace Tessera
