/*
 * Builds, wires up and runs a set of synthesis modules inside a plugin algorithm. Modules come
 * from a table of factories, are owned in registration order, and are told the current rate and
 * block size as they join. Once both values are known, `prepare` sizes the event lists and places
 * them in one arena; `prepared_` records whether that still holds. Audio reaches the modules only
 * while it does, and registering a module clears it.
 */
#include "synth/TSFSynthAlgorithm.h"

#include "synth/SynthEnvelopeFollower.h"
#include "synth/SynthFixValue.h"
#include "synth/SynthLFO2.h"
#include "synth/SynthModAdd.h"
#include "synth/SynthModDest.h"
#include "synth/SynthModDisplay.h"
#include "synth/SynthModMultiply.h"
#include "synth/SynthModScale.h"
#include "synth/SynthModSource.h"
#include "synth/SynthModSplit.h"
#include "synth/SynthMultiModeFilter.h"
#include "synth/SynthOverdrive.h"
#include "synth/SynthResFilter.h"

#include <new>

namespace Tessera
{
namespace
{

// A plain function per type, so that its address fits the `ModuleFactory` pointer.
template <class T> std::unique_ptr<SynthModule> make()
{
    return std::make_unique<T>();
}

template <class T> std::pair<std::uint32_t, TSFSynthAlgorithm::ModuleFactory> entry()
{
    return {T::typeCode, &make<T>};
}

} // namespace

TSFSynthAlgorithm::TSFSynthAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs,
                                     int outputs)
    : TSFPluginAlgorithm(effect, sampleRate, inputs, outputs)
{
}

TSFSynthAlgorithm::~TSFSynthAlgorithm() = default;

CommonResult TSFSynthAlgorithm::init()
{
    const CommonResult result = TSFPluginAlgorithm::init();
    if (failed(result))
        return result;
    // The two hook lists hold raw pointers into `modules_`, so all three must be emptied together.
    modules_.clear();
    blockStartModules_.clear();
    blockEndModules_.clear();
    prepared_ = false;
    // `insert` keeps existing entries, so a factory registered for one of these codes before
    // `init` stays in force.
    factories_.insert({
        entry<SynthFixValue>(),
        entry<SynthModAdd>(),
        entry<SynthModMultiply>(),
        entry<SynthModScale>(),
        entry<SynthModSplit>(),
        entry<SynthModDisplay>(),
        entry<SynthMultiModeFilter>(),
        entry<SynthResFilter>(),
        entry<SynthLFO2>(),
        entry<SynthEnvelopeFollower>(),
        entry<SynthOverdrive>(),
    });
    return Result::ok;
}

void TSFSynthAlgorithm::registerFactory(std::uint32_t code, ModuleFactory factory)
{
    factories_[code] = factory;
}

// Answers null for an unknown code, a null factory or exhausted memory, so callers have one
// failure to test for.
SynthModule* TSFSynthAlgorithm::createModule(std::uint32_t code)
{
    const auto found = factories_.find(code);
    if (found == factories_.end() || !found->second)
        return nullptr;
    try
    {
        return registerModule(found->second());
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

SynthModule* TSFSynthAlgorithm::registerModule(std::unique_ptr<SynthModule> module)
{
    if (!module)
        return nullptr;
    SynthModule* raw = module.get();
    // Reserving in all three lists first means the later `push_back` calls can't throw, so a
    // module is never owned but missing from a hook list.
    modules_.reserve(modules_.size() + 1);
    blockStartModules_.reserve(blockStartModules_.size() + 1);
    blockEndModules_.reserve(blockEndModules_.size() + 1);
    modules_.push_back(std::move(module));
    // The wishes are read once, here; a module that changes them later is not moved between the
    // lists.
    if (raw->wantsBlockStart())
        blockStartModules_.push_back(raw);
    if (raw->wantsBlockEnd())
        blockEndModules_.push_back(raw);
    // A value of 0 means not set yet; the module then hears it from the matching setter.
    if (sampleRate_ > 0.0f)
        raw->setSampleRate(sampleRate_);
    if (blockSize_ > 0)
        raw->setBlockSize(blockSize_);
    // The new module has no event lists yet. Setting the same rate or block size again won't build
    // them, so call `prepare` once the connections are made.
    prepared_ = false;
    return raw;
}

CommonResult TSFSynthAlgorithm::prepare()
{
    // Stays false on each early return below, which keeps audio on the pass-through path.
    prepared_ = false;
    // Every module is reset before the first one negotiates, because a request travels upstream
    // through other modules. Old lists are let go before the arena they lie in is made anew.
    for (auto& module : modules_)
    {
        SynthModSource* source = module->asSource();
        SynthModDest* dest = module->asDest();
        module->setHasOutputs(source && source->anyOutputConnected());
        module->setHasInputs(dest && dest->getInputCount() > 0);
        if (source)
        {
            source->releaseOutputLists();
            source->resetSourceNegotiation();
        }
        if (dest)
        {
            dest->releaseMergeList();
            dest->resetDestNegotiation();
        }
    }
    for (auto& module : modules_)
    {
        // Start only from sinks: modules with inputs and no connected output. `hasInputs` was set
        // only for a non-null destination, so `asDest()` is valid here.
        if (!module->hasInputs() || module->hasOutputs())
            continue;
        const CommonResult result = module->asDest()->negotiate(blockSize_, sampleRate_);
        if (failed(result))
            return result;
    }
    // Modules whose outputs lead nowhere (an LFO whose only listener is gone) still fix
    // their outputs' capacities, after the sinks have asked what they need.
    for (auto& module : modules_)
    {
        SynthModSource* source = module->asSource();
        if (!source)
            continue;
        const CommonResult result = source->settleUnconnectedOutputs(blockSize_, sampleRate_);
        if (failed(result))
            return result;
    }
    // Sizes are final only now. This sum must cover exactly what the allocation pass below takes
    // from the arena.
    std::size_t bytes = 0;
    for (auto& module : modules_)
    {
        if (SynthModSource* source = module->asSource())
            bytes += source->sourceMemoryNeeded();
        if (SynthModDest* dest = module->asDest())
            bytes += dest->destMemoryNeeded();
    }
    if (!arena_.create(bytes))
        return Result::outOfMemory;
    for (auto& module : modules_)
    {
        CommonResult result = Result::ok;
        if (SynthModSource* source = module->asSource())
            result = source->allocateOutputLists(arena_);
        if (SynthModDest* dest = module->asDest(); dest && succeeded(result))
            result = dest->allocateMergeList(arena_);
        if (failed(result))
            return result;
    }
    prepared_ = true;
    return Result::ok;
}

bool TSFSynthAlgorithm::setBlockSize(int frames)
{
    if (frames == blockSize_)
        return true;
    // The base goes first, since `prepare` negotiates with the stored `blockSize_`.
    if (!TSFPluginAlgorithm::setBlockSize(frames))
    {
        prepared_ = false;
        return false;
    }
    for (auto& module : modules_)
        if (module->setBlockSize(frames) != 0)
        {
            prepared_ = false;
            return false;
        }
    if (sampleRate_ > 0.0f)
        return succeeded(prepare());
    return true;
}

bool TSFSynthAlgorithm::setSampleRate(float rate)
{
    // Every module hears the rate, even an unchanged one (the algorithm may have been built
    // with the rate already stored).
    for (auto& module : modules_)
        module->setSampleRate(rate);
    // Capacities depend on the rate, so an unchanged one needs no new negotiation.
    if (rate == sampleRate_)
        return true;
    TSFPluginAlgorithm::setSampleRate(rate);
    if (blockSize_ > 0)
        return succeeded(prepare());
    return true;
}

void TSFSynthAlgorithm::resume()
{
    TSFPluginAlgorithm::resume();
    for (auto& module : modules_)
        module->activate();
}

void TSFSynthAlgorithm::suspend()
{
    TSFPluginAlgorithm::suspend();
    for (auto& module : modules_)
        module->deactivate();
}

void TSFSynthAlgorithm::processReplacing(float** inputs, float** outputs, int frames)
{
    if (!prepared_)
    {
        // Limited to the block size, so with none set yet no frames are passed.
        passThrough(inputs, outputs, std::min(frames, blockSize_));
        return;
    }
    for (SynthModule* module : blockStartModules_)
        module->blockStart(frames);
    TSFPluginAlgorithm::processReplacing(inputs, outputs, frames);
    for (SynthModule* module : blockEndModules_)
        module->blockEnd();
}

} // namespace Tessera
