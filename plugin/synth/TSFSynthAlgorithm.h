#pragma once

#include "runtime/CommonResult.h"
#include "synth/SynthMemDescriptor.h"
#include "synth/SynthModule.h"
#include "synth/TSFPluginAlgorithm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tessera
{

/** An algorithm built from synthesis modules: makes modules by four-character type code,
    owns them, negotiates their event capacities and carves all event lists from one arena in
    `prepare`, and calls the modules' block hooks around each block. Between `prepare` and the
    next change of rate or block size, nothing is allocated on the audio path. */
class TSFSynthAlgorithm : public TSFPluginAlgorithm
{
public:
    using ModuleFactory = std::unique_ptr<SynthModule> (*)();

    TSFSynthAlgorithm(TSFAudioEffectX* effect, float sampleRate, int inputs, int outputs);
    ~TSFSynthAlgorithm() override;

    /** Registers the factories of the framework's module kinds and empties the module lists. */
    CommonResult init() override;

    /** Adds or replaces the factory for `code`. */
    void registerFactory(std::uint32_t code, ModuleFactory factory);
    /** Makes and registers a module; null when no factory is registered for `code`. */
    SynthModule* createModule(std::uint32_t code);
    /** `createModule(T::typeCode)` as a `T`. */
    template <class T> T* createModule() { return dynamic_cast<T*>(createModule(T::typeCode)); }
    /** Takes ownership of a module and lists it (also for block starts or ends if it wants). */
    SynthModule* registerModule(std::unique_ptr<SynthModule> module);

    /** Negotiates the event capacities and makes the arena. Fails with the first module's
        failure, or out-of-memory. */
    CommonResult prepare();
    bool isPrepared() const { return prepared_; }
    std::size_t arenaSize() const { return arena_.totalSize(); }

    bool setBlockSize(int frames) override;
    bool setSampleRate(float rate) override;
    void resume() override;
    void suspend() override;
    /** Block starts, the level stages and `processAudio`, block ends. Unprepared, the audio
        is passed through unchanged. */
    void processReplacing(float** inputs, float** outputs, int frames) override;

    const std::vector<std::unique_ptr<SynthModule>>& modules() const { return modules_; }

private:
    std::map<std::uint32_t, ModuleFactory> factories_;
    std::vector<std::unique_ptr<SynthModule>> modules_;
    std::vector<SynthModule*> blockStartModules_;
    std::vector<SynthModule*> blockEndModules_;
    SynthMemDescriptor arena_;
    bool prepared_ = false;
};

} // namespace Tessera
