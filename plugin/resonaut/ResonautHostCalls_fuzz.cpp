// Drives the plug-in module Resonaut.so the way hosts do: the input bytes choose a sequence of
// host requests and their arguments, the legal ones and those a careless host makes that the
// effect promises to survive (process before resume, more frames than announced, null channel
// pointers, parameters with any index and value, chunks that are its own chunks mutated).
// After each step: output samples are finite and the effect's chunks read back to the same
// bytes; the sanitizers catch the rest.
//
// The module is loaded with dlopen through its exported VSTPluginMain, as a host loads it, so
// the export list, the entry function and everything the module links are what is fuzzed. Its
// code is built with the fuzzer's coverage instrumentation, which registers with libFuzzer when
// the module is loaded.
#include "common/TemporaryFolder.h"
#include "platform/vst2/VstModule.h"
#include "resonaut/testing/EffectChecks.h"
#include "resonaut/testing/FuzzHost.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Tessera;
using testing::EffectChecks;
using testing::FuzzHost;

/** Longest block a host announces; a careless host may hand over twice as many frames. */
constexpr int maxFrames = 2048;

/** Loaded for the whole run and never unloaded: the module's code must stay mapped for the
    coverage tables and for the leak report at exit. */
VstModule* module = nullptr;
VstPluginMainProc entry = nullptr;

/** Each step of a sequence. */
enum class Step : std::uint8_t
{
    setSampleRate,
    setBlockSize,
    suspend,
    resume,
    pins,
    timeInfo,
    setProgram,
    getProgram,
    setProgramName,
    programNames,
    copyProgram,
    beginEndSetProgram,
    getChunk,
    setMutatedChunk,
    setParameter,
    parameterTexts,
    string2Parameter,
    bypass,
    process,
    events,
    idle,
    reopen,
    last = reopen
};

float anySampleRate(FuzzedDataProvider& in)
{
    static constexpr float rates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 192000};
    if (in.ConsumeBool())
        return in.PickValueInArray(rates);
    return in.ConsumeFloatingPointInRange(4000.0f, 384000.0f);
}

/** Any float a host may send: the normal range, its edges, or anything at all. */
float anyParameterValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3))
    {
    case 0:
        return in.ConsumeProbability<float>();
    case 1:
        return in.PickValueInArray({0.0f, 1.0f, -0.0f, -1.0f, 2.0f, 1e-30f, 1e30f});
    default:
        return in.ConsumeFloatingPoint<float>();
    }
}

VstInt32 anyIndex(FuzzedDataProvider& in, int count)
{
    if (in.ConsumeBool())
        return in.ConsumeIntegralInRange<VstInt32>(0, count - 1);
    return in.ConsumeIntegral<VstInt32>();
}

/** Text of up to length bytes and its terminating zero, in a buffer of exactly that size. */
std::vector<char> anyText(FuzzedDataProvider& in, std::size_t length)
{
    std::string text = in.ConsumeRandomLengthString(length);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

/** Buffers of one process call, each exactly as long as the frames handed over. */
struct Channels
{
    std::vector<std::unique_ptr<float[]>> owned;
    std::vector<float*> pointers;
};

Channels makeChannels(FuzzedDataProvider& in, int count, int frames, bool allowNull)
{
    Channels channels;
    for (int c = 0; c < count; ++c)
    {
        if (allowNull && in.ConsumeIntegralInRange(0, 7) == 0)
        {
            channels.pointers.push_back(nullptr);
            continue;
        }
        auto buffer = std::make_unique<float[]>(std::size_t(std::max(frames, 1)));
        // A loud signal: a few impulses and a square wave of an input-chosen period.
        const int period = in.ConsumeIntegralInRange(2, 400);
        const float level = in.ConsumeFloatingPointInRange(0.0f, 4.0f);
        for (int i = 0; i < frames; ++i)
            buffer[i] = (i / period) % 2 ? level : -level;
        if (frames > 0 && in.ConsumeBool())
            buffer[in.ConsumeIntegralInRange(0, frames - 1)] = 8.0f;
        channels.pointers.push_back(buffer.get());
        channels.owned.push_back(std::move(buffer));
    }
    return channels;
}

/** The effect's own chunk, changed in a few places chosen by the input. */
std::vector<std::uint8_t> mutatedChunk(FuzzedDataProvider& in, std::vector<std::uint8_t> bytes)
{
    static constexpr std::uint32_t words[] = {0,     1,     20,         24,         256,
                                              409,   410,   0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                              15435, 816};
    const int edits = in.ConsumeIntegralInRange(0, 6);
    for (int e = 0; e < edits && !bytes.empty(); ++e)
    {
        const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1);
        switch (in.ConsumeIntegralInRange(0, 4))
        {
        case 0:
            bytes[at] = in.ConsumeIntegral<std::uint8_t>();
            break;
        case 1:
        {
            // A big-endian word at a word boundary, where lengths, counts and indexes are.
            const std::size_t word = at & ~std::size_t(3);
            const std::uint32_t value =
                in.ConsumeBool() ? in.PickValueInArray(words) : in.ConsumeIntegral<std::uint32_t>();
            for (std::size_t i = 0; i < 4 && word + i < bytes.size(); ++i)
                bytes[word + i] = std::uint8_t(value >> (24 - 8 * i));
            break;
        }
        case 2:
            bytes.resize(at);
            break;
        case 3:
        {
            const std::string extra = in.ConsumeRandomLengthString(64);
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), extra.begin(), extra.end());
            break;
        }
        default:
            bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                        bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), at + 4)));
            break;
        }
    }
    return bytes;
}

/** One instance's life in the fuzzed host. */
class Session
{
public:
    explicit Session(FuzzedDataProvider& in) : in(in) { open(); }
    ~Session() { close(); }

    void step(Step step)
    {
        switch (step)
        {
        case Step::setSampleRate:
            // Legal only while suspended; the host answers the same rate when asked.
            if (!running)
            {
                const float rate = anySampleRate(in);
                FuzzHost::state().sampleRate = VstIntPtr(rate);
                dispatch(effSetSampleRate, 0, 0, nullptr, rate);
            }
            break;
        case Step::setBlockSize:
            if (!running)
            {
                announced = in.ConsumeIntegralInRange(1, maxFrames);
                FuzzHost::state().blockSize = announced;
                dispatch(effSetBlockSize, 0, announced);
            }
            break;
        case Step::suspend:
            dispatch(effMainsChanged, 0, 0);
            running = false;
            break;
        case Step::resume:
            dispatch(effMainsChanged, 0, 1);
            running = true;
            break;
        case Step::pins:
            // Unconnected pins, such as a mono source on the second input; takes effect at
            // the next resume.
            FuzzHost::state().connectedInputs = in.ConsumeIntegral<std::uint8_t>();
            FuzzHost::state().connectedOutputs = in.ConsumeIntegral<std::uint8_t>();
            break;
        case Step::timeInfo:
            FuzzHost::state().timeInfo = in.PickValueInArray(
                {FuzzHost::TimeInfo::none, FuzzHost::TimeInfo::withoutTempo,
                 FuzzHost::TimeInfo::withTempo});
            FuzzHost::state().tempo = in.ConsumeFloatingPointInRange(1.0, 999.0);
            break;
        case Step::setProgram:
            dispatch(effSetProgram, 0, anyIndex(in, effect->numPrograms));
            break;
        case Step::getProgram:
        {
            const VstIntPtr program = dispatch(effGetProgram);
            EffectChecks::require(program >= 0 && program < effect->numPrograms,
                                  "effGetProgram answered no program of the bank");
            break;
        }
        case Step::setProgramName:
        {
            std::vector<char> name = anyText(in, in.ConsumeBool() ? 23 : 80);
            dispatch(effSetProgramName, 0, 0, name.data());
            break;
        }
        case Step::programNames:
        {
            std::vector<char> name(kVstMaxProgNameLen);
            dispatch(effGetProgramName, 0, 0, name.data());
            dispatch(effGetProgramNameIndexed, anyIndex(in, effect->numPrograms), 0, name.data());
            break;
        }
        case Step::copyProgram:
            dispatch(effCopyProgram, anyIndex(in, effect->numPrograms));
            break;
        case Step::beginEndSetProgram:
            dispatch(in.ConsumeBool() ? effBeginSetProgram : effEndSetProgram);
            break;
        case Step::getChunk:
            EffectChecks::chunkReadsBack(effect, in.ConsumeBool());
            break;
        case Step::setMutatedChunk:
        {
            const bool writtenAsPreset = in.ConsumeBool();
            const bool readAsPreset = in.ConsumeIntegralInRange(0, 7) == 0 ? !writtenAsPreset
                                                                          : writtenAsPreset;
            EffectChecks::setChunk(
                effect, mutatedChunk(in, EffectChecks::chunk(effect, writtenAsPreset)), readAsPreset);
            EffectChecks::chunkReadsBack(effect, readAsPreset);
            break;
        }
        case Step::setParameter:
        {
            const VstInt32 index = anyIndex(in, effect->numParams);
            effect->setParameter(effect, index, anyParameterValue(in));
            const float value = effect->getParameter(effect, index);
            EffectChecks::require(value >= 0.0f && value <= 1.0f,
                                  "getParameter answered a value outside 0 to 1");
            break;
        }
        case Step::parameterTexts:
        {
            // The effect writes at most 23 characters and a zero into each.
            const VstInt32 index = anyIndex(in, effect->numParams);
            std::vector<char> text(24);
            dispatch(effGetParamLabel, index, 0, text.data());
            dispatch(effGetParamDisplay, index, 0, text.data());
            dispatch(effGetParamName, index, 0, text.data());
            break;
        }
        case Step::string2Parameter:
        {
            std::vector<char> text = anyText(in, 40);
            dispatch(effString2Parameter, anyIndex(in, effect->numParams), 0,
                     in.ConsumeIntegralInRange(0, 7) == 0 ? nullptr : text.data());
            break;
        }
        case Step::bypass:
            dispatch(effSetBypass, 0, in.ConsumeBool() ? 1 : 0);
            break;
        case Step::process:
            process();
            break;
        case Step::events:
            events();
            break;
        case Step::idle:
            dispatch(effIdle);
            break;
        case Step::reopen:
            close();
            FuzzHost::reset();
            open();
            break;
        }
    }

private:
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    void open()
    {
        effect = entry(&FuzzHost::callback);
        EffectChecks::require(effect != nullptr && effect->magic == kEffectMagic,
                              "VSTPluginMain answered no effect");
        dispatch(effOpen);
        announced = int(FuzzHost::state().blockSize);
        dispatch(effSetSampleRate, 0, 0, nullptr, float(FuzzHost::state().sampleRate));
        dispatch(effSetBlockSize, 0, announced);
        running = false;
    }

    void close()
    {
        if (!effect)
            return;
        if (running)
            dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);
        effect = nullptr;
    }

    void process()
    {
        // Up to the announced frames, or (a careless host) more.
        const bool tooMany = in.ConsumeIntegralInRange(0, 7) == 0;
        const int frames = tooMany ? in.ConsumeIntegralInRange(0, maxFrames * 2)
                                   : in.ConsumeIntegralInRange(0, announced);
        const bool nullPointers = in.ConsumeIntegralInRange(0, 7) == 0;
        Channels inputs = makeChannels(in, effect->numInputs, frames, nullPointers);
        Channels outputs;
        const bool inPlace = in.ConsumeIntegralInRange(0, 3) == 0 && !nullPointers &&
                             effect->numInputs == effect->numOutputs;
        if (!inPlace)
            outputs = makeChannels(in, effect->numOutputs, frames, nullPointers);
        float** outputPointers = inPlace ? inputs.pointers.data() : outputs.pointers.data();
        if (in.ConsumeBool())
            effect->processReplacing(effect, inputs.pointers.data(), outputPointers, frames);
        else
            effect->process(effect, inputs.pointers.data(), outputPointers, frames);
        EffectChecks::outputFinite(outputPointers, effect->numOutputs, frames);
    }

    void events()
    {
        const int count = in.ConsumeIntegralInRange(0, 4);
        std::vector<VstMidiEvent> midi(static_cast<std::size_t>(count));
        std::vector<std::uint8_t> list(sizeof(VstEvents) + sizeof(VstEvent*) * std::size_t(count));
        auto* events = reinterpret_cast<VstEvents*>(list.data());
        events->numEvents = count;
        // The list runs past the two entries the record declares, as hosts' lists do.
        auto** slots = reinterpret_cast<VstEvent**>(list.data() + offsetof(VstEvents, events));
        for (int i = 0; i < count; ++i)
        {
            VstMidiEvent& event = midi[std::size_t(i)];
            event.type = kVstMidiType;
            event.byteSize = sizeof(VstMidiEvent);
            event.deltaFrames = in.ConsumeIntegral<std::int16_t>();
            for (char& byte : event.midiData)
                byte = char(in.ConsumeIntegral<std::uint8_t>());
            slots[i] = reinterpret_cast<VstEvent*>(&event);
        }
        dispatch(effProcessEvents, 0, 0, events);
    }

    FuzzedDataProvider& in;
    AEffect* effect = nullptr;
    int announced = 0;
    bool running = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The effect reads and writes its preferences: never the user's own. The folder goes
    // when the run ends.
    static const Platform::TemporaryFolder config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

    std::string loadError;
    module = VstModule::open(RESONAUT_MODULE_PATH, loadError).release();
    if (!module)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", RESONAUT_MODULE_PATH, loadError.c_str());
        std::abort();
    }
    EffectChecks::require(module->entryName() == "VSTPluginMain",
                          "the module does not export VSTPluginMain");
    entry = module->entry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    FuzzHost::reset();
    Session session(in);
    for (int steps = 0; steps < 64 && in.remaining_bytes() > 0; ++steps)
        session.step(Step(in.ConsumeIntegralInRange<int>(0, int(Step::last))));
    return 0;
}
