#pragma once

#include "synth/TSFSynthAlgorithm.h"
#include "synth/testing/ScriptedSource.h"

#include <memory>

namespace Tessera::testing
{

/** An algorithm to build small module networks in tests: modules are made and owned by it,
    `prepare` negotiates their capacities and gives them their event lists. */
class SynthTestRig
{
public:
    SynthTestRig() { algorithm.init(); }

    template <class T> T* make() { return algorithm.createModule<T>(); }

    ScriptedSource* scripted(int outputs, int capacity = 64, std::int32_t type = portUnipolar)
    {
        auto source = std::make_unique<ScriptedSource>(outputs, capacity, type);
        ScriptedSource* raw = source.get();
        algorithm.registerModule(std::move(source));
        return raw;
    }

    /** Sets rate and block size (which prepares) and activates every module. */
    bool start(float sampleRate = 44100.0f, int blockSize = 512)
    {
        const bool ok = algorithm.setSampleRate(sampleRate) && algorithm.setBlockSize(blockSize) &&
                        algorithm.isPrepared();
        algorithm.resume();
        return ok;
    }

    /** Runs every module's block-start hook, as the algorithm does before each block. */
    void blockStart(int frames)
    {
        for (const auto& module : algorithm.modules())
            if (module->wantsBlockStart())
                module->blockStart(frames);
    }

    TSFSynthAlgorithm algorithm{nullptr, 0.0f, 2, 2};
};

} // namespace Tessera::testing
