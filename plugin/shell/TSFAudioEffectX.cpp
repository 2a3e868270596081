/*
 * Connects the calls of a VST 2 host to a sound algorithm, a bank of programs, an editor and
 * stored preferences. A parameter change is stored in the current program under ProgramGuard; it
 * goes straight to the algorithm while the effect is suspended, and otherwise waits for the audio
 * thread to collect it at the start of the next block. Audio runs through the algorithm when it is
 * running and the block fits, and is passed through when not. Chunks are written and read through
 * one shared buffer. initialise() comes before use, and shutDown() saves the preferences before it
 * takes the parts down.
 */
#include "shell/TSFAudioEffectX.h"

#include "params/TSFParameterFlags.h"
#include "registry/QLRegistryNative.h"
#include "runtime/CommonChunkLengthSetter.h"
#include "shell/TSFBankChunk.h"
#include "shell/TSFChunkTags.h"
#include "shell/TSFEffectEditor.h"
#include "shell/TSFEffectLayout.h"
#include "shell/TSFPreferenceValues.h"
#include "shell/TSFProgramChunk.h"
#include "synth/TSFPluginAlgorithm.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace Tessera
{
namespace
{

/** Copies at most capacity - 1 bytes of text and a terminating zero. */
void copyText(char* destination, std::string_view text, std::size_t capacity)
{
    // Capacity must be at least 1, since it is unsigned and 0 - 1 would wrap to a huge limit. With
    // capacity 8, a text of 10 characters is cut to 7 plus the zero.
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

std::unique_ptr<CommonMemStreamWrapper> makeChunkBuffer()
{
    // Running out of memory for this buffer leaves the constructor as a result code, the kind of
    // exception the rest of the class works with.
    try
    {
        return std::make_unique<CommonMemStreamWrapper>();
    }
    catch (const std::bad_alloc&)
    {
        throw Result::outOfMemory;
    }
}

/** Value of a MIDI message for its handler, 0 to 1. */
float midiValue(const VstMidiEvent& event)
{
    // Data bytes carry 7 bits; masking keeps each at 127 or below, so no result exceeds 1.
    const auto byte = [&](int i)
    {
        return float(std::uint8_t(event.midiData[i]) & 0x7F);
    };
    switch (std::uint8_t(event.midiData[0]) & 0xF0)
    {
    // Note-off counts as 0 whatever its release velocity.
    case 0x80:
        return 0.0f;
    case 0xE0:
        // Pitch bend has 14 bits, low byte first: data bytes 0 and 64 give 8192 / 16383, about
        // 0.5, and 127 and 127 give exactly 1.
        return (byte(2) * 128.0f + byte(1)) / 16383.0f;
    case 0xC0:
    // Program change and channel pressure have a single data byte, so the value is in byte 1, not
    // byte 2.
    case 0xD0:
        return byte(1) / 127.0f;
    default:
        return byte(2) / 127.0f;
    }
}

int midiTableEntry(const VstMidiEvent& event)
{
    // The mask drops the channel, so a message finds the same entry on all 16 channels.
    // Controllers use their own number, 0 to 127; note-on and note-off share one entry, which lets
    // a handler follow the velocity and fall back to 0 at the release.
    switch (std::uint8_t(event.midiData[0]) & 0xF0)
    {
    case 0xB0:
        return std::uint8_t(event.midiData[1]) & 0x7F;
    case 0x80:
    case 0x90:
        return TSFVstPreset::midiNotes;
    case 0xA0:
        return TSFVstPreset::midiPolyPressure;
    case 0xC0:
        return TSFVstPreset::midiProgramChange;
    case 0xD0:
        return TSFVstPreset::midiChannelPressure;
    case 0xE0:
        return TSFVstPreset::midiPitchBend;
    default:
        return -1;
    }
}

} // namespace

TSFAudioEffectX::TSFAudioEffectX(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 0, 0), programs(std::make_unique<TSFVstPresetArray>()),
      chunkBuffer(makeChunkBuffer()), configuration(TSFEmbeddedConfiguration::builtIn()),
      registryFactory([]() -> QLRegistry* { return QLRegistryNative::create(); })
{
}

// Does nothing more if shutDown() was already called. From here, virtual calls reach this class's
// versions, because any derived part is already gone.
TSFAudioEffectX::~TSFAudioEffectX()
{
    shutDown();
}

CommonResult TSFAudioEffectX::initialise()
{
    try
    {
        const CommonResult result = setUp();
        if (failed(result))
            return result;
    }
    catch (CommonResult code)
    {
        // A thrown code that does not count as a failure is replaced, so a set-up that was cut
        // short is never reported as success.
        return failed(code) ? code : Result::generalFailure;
    }
    catch (const std::bad_alloc&)
    {
        return Result::outOfMemory;
    }
    openRegistryAndLoad();
    // Set only after set-up succeeded and the preferences were read: shutDown() saves only when it
    // finds this flag.
    setStateFlags(stateInitialised);
    return Result::ok;
}

void TSFAudioEffectX::shutDown()
{
    if (shutDownDone)
        return;
    shutDownDone = true;
    // The order matters: processing stops first, then the preferences are saved while the programs
    // still exist, and only then are the editor, the algorithm and the programs released.
    suspend();
    // A start that failed half-way has nothing worth keeping; saving then would
    // replace the user's stored values.
    if (hasStateFlags(stateInitialised))
        openRegistryAndSave();
    clearStateFlags(stateInitialised);
    if (tsfEditor)
    {
        // Both pointers to the editor are cleared before the delete, so a call that arrives here
        // during its destruction finds no editor.
        TSFEffectEditor* owned = tsfEditor;
        tsfEditor = nullptr;
        setEditor(nullptr);
        delete owned;
    }
    algorithm.reset();
    // Points into the bank without owning it, so it is cleared before the bank goes.
    currentProgram = nullptr;
    programs.reset();
}

void TSFAudioEffectX::openRegistryAndLoad()
{
    QLRegistry* registry = registryFactory ? registryFactory() : nullptr;
    if (!registry)
        return;
    try
    {
        if (succeeded(registry->initialise()) && succeeded(registry->loadPersistent(registryName)))
        {
            try
            {
                loadPreferences(*registry);
            }
            catch (CommonResult)
            {
                // Preferences that cannot be read leave the factory values.
            }
            // Reached even when the preferences could not be read, as the inner catch has already
            // dealt with that.
            if (TSFPreferenceValues::supportMenuEnabled(*registry))
                setStateFlags(stateSupportMenu);
            else
                clearStateFlags(stateSupportMenu);
        }
    }
    catch (...)
    {
    }
    // Gives back the reference that came with the factory's object; the catch-all above makes sure
    // an exception does not skip this.
    registry->Release();
}

void TSFAudioEffectX::openRegistryAndSave()
{
    QLRegistry* registry = registryFactory ? registryFactory() : nullptr;
    if (!registry)
        return;
    try
    {
        // A missing tree (first start) is made; an unreadable one is left alone
        // rather than replaced by this effect's keys alone.
        const CommonResult loaded = succeeded(registry->initialise())
                                        ? registry->loadPersistent(registryName)
                                        : Result::registryNotInitialised;
        // A registry that does not initialise arrives here as registryNotInitialised and, like any
        // failure other than keyNotOpened, ends without writing.
        if (succeeded(loaded) || loaded == Result::keyNotOpened)
        {
            savePreferences(*registry);
            registry->savePersistent(registryName);
        }
    }
    catch (...)
    {
    }
    registry->Release();
}

void TSFAudioEffectX::loadPreferences(IQLRegistry& registry)
{
    // The effect's name tells its preferences apart from others in the registry, so without a name
    // nothing is loaded, and savePreferences() likewise stores nothing.
    const std::string name = getEffectNameText();
    if (name.empty() || !programs)
        return;
    TSFPreferenceValues::load(registry, *programs, name, (cEffect.flags & effFlagsIsSynth) != 0,
                              numParams);
}

void TSFAudioEffectX::savePreferences(IQLRegistry& registry)
{
    const std::string name = getEffectNameText();
    if (name.empty() || !programs)
        return;
    TSFPreferenceValues::save(registry, *programs, name, (cEffect.flags & effFlagsIsSynth) != 0,
                              numParams);
}

std::string TSFAudioEffectX::getEffectNameText() const
{
    std::string name;
    configuration.lookUpEmbeddedString("effectName", name);
    return name;
}

void TSFAudioEffectX::attachAlgorithm(std::unique_ptr<TSFPluginAlgorithm> newAlgorithm, int program)
{
    // Both arguments are checked before any member changes, so a throw leaves the former algorithm
    // and program in place; the refused algorithm is destroyed with the parameter.
    TSFVstPreset* target = programs ? programs->get(program) : nullptr;
    if (!newAlgorithm || !target)
        throw Result::missingObject;
    algorithm = std::move(newAlgorithm);
    algorithm->setEffect(this);
    curProgram = program;
    currentProgram = target;
    pushAllParameters();
}

void TSFAudioEffectX::attachEditor(TSFEffectEditor* newEditor)
{
    // Takes ownership of the new editor. The old one is deleted last, when neither pointer leads
    // to it any more.
    TSFEffectEditor* old = tsfEditor;
    tsfEditor = newEditor;
    setEditor(newEditor);
    delete old;
}

void TSFAudioEffectX::updateCountsFromBank()
{
    // Program 0 stands for all programs when parameters are counted, so they must agree in their
    // host count. The numbers go both to the base class members and to cEffect, the structure the
    // host reads; an empty bank gives 0 for both.
    numPrograms = programs ? programs->count() : 0;
    const TSFVstPreset* first = programs ? programs->get(0) : nullptr;
    numParams = first ? first->getHostCount() : 0;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
}

void TSFAudioEffectX::setChunkVersions(std::int32_t written, std::int32_t lowest,
                                       std::int32_t highest)
{
    // The range is inclusive and is checked by readChunk(): with lowest 1 and highest 3, version 3
    // is read and 4 is refused. The written version must lie in the range, or the effect would
    // refuse its own chunks.
    chunkVersion = written;
    lowestChunkVersion = lowest;
    highestChunkVersion = highest;
}

void TSFAudioEffectX::setProgramsAreChunks(bool state)
{
    programsAreChunks(state);
    if (state)
        setStateFlags(stateProgramsAreChunks);
    else
        clearStateFlags(stateProgramsAreChunks);
}

void TSFAudioEffectX::applyLayout(const TSFEffectLayout& layout)
{
    setUniqueID(VstInt32(layout.uniqueID));
    setNumInputs(layout.declaredInputs);
    setNumOutputs(layout.declaredOutputs);
    canMono(layout.canMono);
    canProcessReplacing(true);
    setProgramsAreChunks(true);
}

// Parameters ---------------------------------------------------------------

TSFParameterBase* TSFAudioEffectX::currentParameter(VstInt32 index) const
{
    return currentProgram ? currentProgram->getParameter(index) : nullptr;
}

// A spinning lock that its holder may take again: setProgram() holds it while pushAllParameters()
// asks for it, and without the nested test that thread would wait for itself. The relaxed load is
// enough, because the owner can equal this thread's id only if this thread stored it.
TSFAudioEffectX::ProgramGuard::ProgramGuard(TSFAudioEffectX& e)
    : effect(e), nested(e.programGuardOwner.load(std::memory_order_relaxed) == std::this_thread::get_id())
{
    if (nested)
        return;
    // The audio thread holds the guard only while it hands a few changes to the
    // algorithm: a short wait here, never one there.
    while (effect.programBusy.exchange(true, std::memory_order_acquire))
        std::this_thread::yield();
    effect.programGuardOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

TSFAudioEffectX::ProgramGuard::~ProgramGuard()
{
    if (nested)
        return;
    // The owner is cleared before the flag is released; the other way round, this store could wipe
    // out the id of the next holder.
    effect.programGuardOwner.store(std::thread::id{}, std::memory_order_relaxed);
    effect.programBusy.store(false, std::memory_order_release);
}

void TSFAudioEffectX::pushAllParameters()
{
    ProgramGuard guard(*this);
    if (!currentProgram)
        return;
    // Each parameter is marked even when the method returns early below, so the next
    // flushParameterChanges() still reports them one by one.
    for (int position = 0; position < currentProgram->getNumParameters(); ++position)
        currentProgram->getParameterAt(position)->setChanged(1);
    // During a program change the notice is left out; endSetProgram() calls this method again once
    // the flag is down.
    if (!algorithm || hasStateFlags(stateInProgramChange))
        return;
    // Index -1 tells the algorithm that the whole program changed. While running, only the request
    // is left, for takeHandedOffChanges() to carry out on the audio thread.
    if (hasStateFlags(stateRunning))
        allParametersPending.store(true, std::memory_order_relaxed);
    else
        algorithm->parameterChanged(-1, currentProgram, 0);
}

void TSFAudioEffectX::takeHandedOffChanges()
{
    // Tries the flag once instead of waiting. No owner is recorded, so nothing called from here on
    // may create a ProgramGuard on this thread: it would spin on a flag its own thread holds.
    if (programBusy.exchange(true, std::memory_order_acquire))
        return; // the user-interface thread is changing the program: next block
    // The exchange comes first and so clears the request even during a program change; nothing is
    // lost, because endSetProgram() makes a new one.
    if (allParametersPending.exchange(false, std::memory_order_relaxed) && currentProgram &&
        !hasStateFlags(stateInProgramChange))
        algorithm->parameterChanged(-1, currentProgram, 0);
    flushParameterChanges();
    programBusy.store(false, std::memory_order_release);
}

void TSFAudioEffectX::flushParameterChanges()
{
    if (!algorithm || !currentProgram)
        return;
    for (int position = 0; position < currentProgram->getNumParameters(); ++position)
    {
        TSFParameterBase* parameter = currentProgram->getParameterAt(position);
        if (!parameter->isChanged())
            continue;
        // The algorithm is told the parameter's index, which need not be its position in this
        // loop. The mark can be cleared after the call because programBusy keeps other changes out
        // in between.
        algorithm->parameterChanged(parameter->getIndex(), currentProgram, 0);
        parameter->setChanged(0);
    }
}

void TSFAudioEffectX::parameterHandOff(int index)
{
    ProgramGuard guard(*this);
    if (!algorithm || !currentProgram)
        return;
    // While the effect runs the algorithm belongs to the audio thread: the change
    // waits there for the next block.
    const bool running = hasStateFlags(stateRunning);
    if (index == -1)
    {
        if (running)
            allParametersPending.store(true, std::memory_order_relaxed);
        else
            algorithm->parameterChanged(-1, currentProgram, 0);
        return;
    }
    TSFParameterBase* parameter = currentProgram->getParameter(index);
    if (!parameter)
        return;
    // A mark carries no value, so three changes before the next block cost one call, which finds
    // the last value in the program. Deferred parameters wait for a block even while the effect is
    // suspended.
    if (running || parameter->hasFlags(ParameterFlags::deferred))
        parameter->setChanged(1);
    else
        algorithm->parameterChanged(index, currentProgram, 0);
}

void TSFAudioEffectX::setParameter(VstInt32 index, float value)
{
    ProgramGuard guard(*this);
    TSFParameterBase* parameter = currentParameter(index);
    if (!parameter || !algorithm)
        return;
    parameter->setNormalizedForHost(value);
    // Between beginSetProgram() and endSetProgram() the value is only stored; the editor and the
    // algorithm are not told one parameter at a time.
    if (hasStateFlags(stateInProgramChange))
        return;
    if (tsfEditor)
    {
        tsfEditor->setParameter(index, value);
        tsfEditor->postUpdate();
    }
    parameterHandOff(index);
}

float TSFAudioEffectX::getParameter(VstInt32 index)
{
    ProgramGuard guard(*this);
    const TSFParameterBase* parameter = currentParameter(index);
    return parameter ? parameter->getNormalizedForHost() : 0.0f;
}

void TSFAudioEffectX::getParameterLabel(VstInt32 index, char* label)
{
    // An unknown index leaves the host's buffer as it was. The + 1 is room for the terminating
    // zero.
    if (const TSFParameterBase* parameter = currentParameter(index))
        copyText(label, parameter->getUnit(), TSFParameterBase::maxHostTextLength + 1);
}

void TSFAudioEffectX::getParameterDisplay(VstInt32 index, char* text)
{
    ProgramGuard guard(*this);
    if (const TSFParameterBase* parameter = currentParameter(index))
        copyText(text, parameter->getDisplay(), TSFParameterBase::maxHostTextLength + 1);
}

void TSFAudioEffectX::getParameterName(VstInt32 index, char* text)
{
    if (const TSFParameterBase* parameter = currentParameter(index))
        copyText(text, parameter->getName(), TSFParameterBase::maxHostTextLength + 1);
}

bool TSFAudioEffectX::string2parameter(VstInt32 index, char* text)
{
    // A host may pass null just to ask whether text entry is supported. The answer is true for
    // text that does not parse as well, so it says nothing about whether a value changed.
    if (!text)
        return true;
    ProgramGuard guard(*this);
    TSFParameterBase* parameter = currentParameter(index);
    // setFromDisplay() stands before the state test on purpose of order: during a program change
    // the value is still stored, and only the hand-off is left to endSetProgram().
    if (parameter && parameter->setFromDisplay(text) && !hasStateFlags(stateInProgramChange))
    {
        // A value typed in the host reaches the sound like one set by the host.
        if (tsfEditor)
        {
            tsfEditor->setParameter(index, parameter->getNormalizedForHost());
            tsfEditor->postUpdate();
        }
        parameterHandOff(index);
    }
    return true;
}

// Programs -------------------------------------------------------------------

void TSFAudioEffectX::setProgram(VstInt32 program)
{
    ProgramGuard guard(*this);
    if (program == curProgram || !programs || !algorithm || program < 0 || program >= numPrograms)
        return;
    TSFVstPreset* target = programs->get(program);
    if (!target)
        return;
    // Global values belong to all programs, so they move to the target before the switch;
    // afterwards currentProgram no longer leads to their source.
    if (currentProgram)
        currentProgram->copyGlobalsTo(*target);
    curProgram = program;
    currentProgram = target;
    pushAllParameters();
    if (tsfEditor)
        tsfEditor->programChanged();
}

void TSFAudioEffectX::setProgramName(char* name)
{
    ProgramGuard guard(*this);
    // The length is bounded because the host's name may fill the field without a terminating zero.
    if (currentProgram && name)
        currentProgram->setName(std::string_view(name, strnlen(name, kVstMaxProgNameLen)));
}

void TSFAudioEffectX::getProgramName(char* name)
{
    copyText(name, currentProgram ? currentProgram->getName() : std::string(), kVstMaxProgNameLen);
}

bool TSFAudioEffectX::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    const TSFVstPreset* program = programs ? programs->get(index) : nullptr;
    if (!program || !text)
        return false;
    copyText(text, program->getName(), kVstMaxProgNameLen);
    return true;
}

bool TSFAudioEffectX::copyProgram(VstInt32 destination)
{
    ProgramGuard guard(*this);
    TSFVstPreset* target = programs ? programs->get(destination) : nullptr;
    if (!target || !currentProgram)
        return false;
    target->copyFrom(*currentProgram);
    return true;
}

bool TSFAudioEffectX::beginSetProgram()
{
    setStateFlags(stateInProgramChange);
    return true;
}

bool TSFAudioEffectX::endSetProgram()
{
    ProgramGuard guard(*this);
    // Has to come before the push, which would otherwise return without telling the algorithm.
    clearStateFlags(stateInProgramChange);
    pushAllParameters();
    return true;
}

// Chunks ---------------------------------------------------------------------

VstInt32 TSFAudioEffectX::getChunk(void** data, bool isPreset)
{
    if (!data)
        return 0;
    ProgramGuard guard(*this);
    *data = nullptr;
    try
    {
        // The host gets a pointer into chunkBuffer, not a copy: it holds good only until the next
        // getChunk() or setChunk() refills the buffer. The position after writing is the chunk's
        // size.
        writeChunk(isPreset);
        *data = const_cast<std::uint8_t*>(chunkBuffer->data());
        return VstInt32(chunkBuffer->position());
    }
    catch (...)
    {
        *data = nullptr;
        return 0;
    }
}

void TSFAudioEffectX::writeChunk(bool isPreset)
{
    if (!programs || !currentProgram)
        throw Result::missingObject;
    // Global values may have changed since the other programs were last current; copying them
    // first makes every stored program carry the same ones.
    for (int n = 0; n < programs->count(); ++n)
        currentProgram->copyGlobalsTo(*programs->get(n));

    // Emptying the buffer first keeps the tail of a longer, earlier chunk from staying behind the
    // new one.
    throwIfFailed(chunkBuffer->memStream().SetSize(0));
    chunkBuffer->setPosition(0);
    // The header goes out with length 0, since the length is known only once the contents are
    // written; setLength() therefore comes last.
    CommonChunkLengthSetter outer(&chunkBuffer->stream());
    throwIfFailed(chunkBuffer->stream().WriteChunkHeader(ChunkTags::chunkType,
                                                         std::uint32_t(chunkVersion), 0));
    if (isPreset)
        TSFProgramChunk::write(*chunkBuffer, *currentProgram, curProgram, getUniqueID(), true);
    else
        TSFBankChunk::write(*chunkBuffer, *programs, getUniqueID());
    outer.setLength();
}

VstInt32 TSFAudioEffectX::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    if (!data || byteSize <= 0)
        return 0;
    ProgramGuard guard(*this);
    try
    {
        // The host's bytes are copied into the effect's own buffer, so reading is bounded by the
        // stream and the data is needed only during this call. The second rewind is required
        // because writing leaves the position at the end.
        throwIfFailed(chunkBuffer->memStream().SetSize(0));
        chunkBuffer->setPosition(0);
        chunkBuffer->write(data, byteSize);
        chunkBuffer->setPosition(0);
        readChunk(isPreset);
        // Answers the bytes actually read, which can be fewer than byteSize; 0 means the chunk was
        // refused.
        return VstInt32(chunkBuffer->position());
    }
    catch (...)
    {
        return 0;
    }
}

void TSFAudioEffectX::readChunk(bool isPreset)
{
    if (!programs || !currentProgram)
        throw Result::missingObject;
    const CommonStreamWrapper& stream = *chunkBuffer;
    const std::uint32_t type = stream.readUInt32();
    // Held in 64 bits so that the comparison with the signed limits is exact: 0xFFFFFFFF stays
    // 4294967295 and is too high, where 32 signed bits would make it -1.
    const std::int64_t version = stream.readUInt32();
    stream.readUInt32(); // length of the rest: the contents say how far they go
    // Checked before any value is read, so a chunk with the wrong tag or version leaves the
    // programs untouched.
    if (type != ChunkTags::chunkType || version < lowestChunkVersion ||
        version > highestChunkVersion)
        throw Result::generalFailure;
    try
    {
        if (isPreset)
            TSFProgramChunk::read(stream, *currentProgram, getUniqueID(), true);
        else
            TSFBankChunk::read(stream, *programs, getUniqueID());
    }
    catch (...)
    {
        // Values read before the fault stay; the sound must follow them.
        pushAllParameters();
        throw;
    }
    // Recorded only for a chunk that was read to its end.
    lastChunkVersion = std::int32_t(version);
    pushAllParameters();
}

// Run state ------------------------------------------------------------------

void TSFAudioEffectX::suspend()
{
    if (!hasStateFlags(stateRunning))
        return;
    // Cleared before the algorithm is told, so blocks that start from now on are passed through,
    // and the effect counts as suspended even if the algorithm's suspend() throws.
    clearStateFlags(stateRunning);
    try
    {
        if (algorithm)
            algorithm->suspend();
    }
    catch (CommonResult)
    {
    }
}

void TSFAudioEffectX::resume()
{
    if (hasStateFlags(stateRunning))
        return;
    try
    {
        resumeSteps();
    }
    catch (CommonResult)
    {
        // The effect stays suspended; audio passes through.
    }
    catch (const std::bad_alloc&)
    {
    }
}

void TSFAudioEffectX::resumeSteps()
{
    updateSampleRate();
    if (algorithm)
    {
        int inputs = algorithm->getInputCount();
        if ((cEffect.flags & effFlagsIsSynth) == 0)
        {
            // Counts connected inputs up to the first gap: with 0, 1 and 3 connected the result is
            // 2. A synth skips this and keeps the algorithm's own input count.
            inputs = 0;
            while (inputs < cEffect.numInputs && isInputConnected(inputs))
                ++inputs;
        }
        int outputs = 0;
        while (outputs < cEffect.numOutputs && isOutputConnected(outputs))
            ++outputs;
        if (outputs == 0)
            throw Result::generalFailure;
        if (inputs != algorithm->getInputCount() || outputs != algorithm->getOutputCount())
        {
            if (tsfEditor)
                tsfEditor->setChannelCounts(inputs, outputs);
            algorithm->setChannelCounts(inputs, outputs);
        }
        if (sampleRate != algorithm->getSampleRate())
        {
            // The parameters are handed over again at the new rate. stateRunning is still clear
            // here, so outside a program change they reach the algorithm directly, before it
            // resumes.
            algorithm->setSampleRate(sampleRate);
            pushAllParameters();
        }
        if (blockSize != algorithm->getBlockSize() && !algorithm->setBlockSize(blockSize))
            throw Result::outOfMemory;
        algorithm->resume();
    }
    // Set last: a throw in any step above leaves the effect suspended.
    setStateFlags(stateRunning);
}

VstInt32 TSFAudioEffectX::fxIdle()
{
    const std::int32_t pending = pendingBlockSize.load();
    const bool algorithmBehind =
        algorithm && hasStateFlags(stateRunning) && algorithm->getBlockSize() != blockSize;
    // Two cases need a restart: the host sent a block larger than announced, or blockSize changed
    // while running and the algorithm still has the old one. The size is changed between suspend()
    // and resume(), and resumeSteps() passes it to the algorithm.
    if (pending > blockSize || algorithmBehind)
    {
        // A suspended effect stays suspended: its next resume hands the size over.
        const bool wasRunning = hasStateFlags(stateRunning);
        suspend();
        if (pending > blockSize)
            setBlockSize(pending);
        pendingBlockSize.store(0);
        if (wasRunning)
            resume();
    }
    return 1;
}

// Audio ----------------------------------------------------------------------

void TSFAudioEffectX::process(float** inputs, float** outputs, VstInt32 frames)
{
    processBlock(inputs, outputs, frames, true);
}

void TSFAudioEffectX::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    processBlock(inputs, outputs, frames, false);
}

bool TSFAudioEffectX::channelsPresent(float** inputs, float** outputs) const
{
    // Uses the algorithm's channel counts, so the caller must have checked that there is an
    // algorithm, as the order of tests in processBlock() does.
    for (int c = 0; c < algorithm->getInputCount(); ++c)
        if (!inputs[c])
            return false;
    for (int c = 0; c < algorithm->getOutputCount(); ++c)
        if (!outputs[c])
            return false;
    return true;
}

void TSFAudioEffectX::processBlock(float** inputs, float** outputs, VstInt32 frames,
                                   bool accumulate)
{
    if (!inputs || !outputs || frames <= 0)
        return;
    // Read once, so the tests and the limit below work with the same number.
    const VstInt32 block = blockSize;
    if (algorithm && hasStateFlags(stateRunning | stateInitialised) && frames <= block &&
        frames <= algorithm->getBlockSize() && channelsPresent(inputs, outputs))
    {
        // Changes are collected before the audio is made, so they are heard in this block.
        takeHandedOffChanges();
        if (accumulate)
            algorithm->process(inputs, outputs, frames);
        else
            algorithm->processReplacing(inputs, outputs, frames);
        auto* events = static_cast<VstEvents*>(algorithm->getOutputEvents());
        if (events && events->numEvents > 0)
            sendVstEventsToHost(events);
        return;
    }
    // With a block size of 512 and 1024 frames, 512 are passed through and 1024 is noted below for
    // fxIdle(). A negative block size counts as 0.
    passThrough(inputs, outputs, std::min(frames, std::max<VstInt32>(block, 0)), accumulate);
    if (frames > block)
    {
        std::int32_t pending = pendingBlockSize.load();
        // Keeps the largest size asked for: a failed exchange reloads pending, and the loop ends
        // when the stored value is at least frames.
        while (frames > pending && !pendingBlockSize.compare_exchange_weak(pending, frames))
        {
        }
    }
}

// Each output takes the input of its number, or the last input used when there
// are fewer inputs. From the first missing input on, outputs are cleared
// (replacing) or left alone (accumulating).
void TSFAudioEffectX::passThrough(float** inputs, float** outputs, VstInt32 frames,
                                  bool accumulate) const
{
    if (!inputs || !outputs || frames <= 0)
        return;
    const std::size_t count = std::size_t(frames);
    const float* source = nullptr;
    bool missingMet = cEffect.numInputs <= 0;
    for (int c = 0; c < cEffect.numOutputs; ++c)
    {
        // One input and two outputs: output 0 takes input 0, and output 1 keeps the same source.
        // Once missingMet is set this branch is closed, so a later input that is present is not
        // used.
        if (!missingMet && c < cEffect.numInputs)
        {
            source = inputs[c];
            missingMet = source == nullptr;
        }
        float* output = outputs[c];
        // Tested after the source has moved on, so a missing output does not shift the pairing of
        // those behind it.
        if (!output)
            continue;
        if (missingMet)
        {
            if (!accumulate)
                std::fill_n(output, count, 0.0f);
            continue;
        }
        if (accumulate)
            for (std::size_t i = 0; i < count; ++i)
                output[i] += source[i];
        else if (output != source)
            std::memmove(output, source, count * sizeof(float));
    }
}

VstInt32 TSFAudioEffectX::processEvents(VstEvents* events)
{
    if (!events || !algorithm || !hasStateFlags(stateRunning | stateInitialised))
        return 1;
    // Controllers mapped to parameters change the program: only with the program
    // guard, which the audio thread never waits for (while the user-interface thread
    // holds it, this list's controller changes are dropped).
    if (!programBusy.exchange(true, std::memory_order_acquire))
    {
        if (currentProgram && currentProgram->hasMidiTable())
            applyMidiTable(events);
        programBusy.store(false, std::memory_order_release);
    }
    // Done whether or not the guard was free; only the controller changes depend on it.
    algorithm->clampEventOffsets(events);
    return 1;
}

void TSFAudioEffectX::applyMidiTable(VstEvents* events)
{
    VstEvent* const* entries = vstEventEntries(*events);
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = entries[i];
        if (!event || event->type != kVstMidiType)
            continue;
        // The cast holds only for MIDI events, which the type test above ensures.
        const auto& midi = *reinterpret_cast<const VstMidiEvent*>(event);
        // A handler for all events comes before the entry of the single message.
        TSFParameterBase* handler = currentProgram->getMidiHandler(TSFVstPreset::midiAllEvents);
        if (!handler)
            handler = currentProgram->getMidiHandler(midiTableEntry(midi));
        if (!handler)
            continue;
        handler->setNormalized(midiValue(midi));
        // Told directly, without a mark, since processEvents() holds programBusy around this loop.
        // Controller 7 at 127 sets the handler of entry 7 to 127 / 127 = 1.
        algorithm->parameterChanged(handler->getIndex(), currentProgram, 0);
    }
}

// Names and capabilities --------------------------------------------------------

bool TSFAudioEffectX::getEffectName(char* name)
{
    std::string value;
    if (!configuration.lookUpEmbeddedString("effectName", value))
        return false;
    copyText(name, value, kVstMaxEffectNameLen);
    return true;
}

bool TSFAudioEffectX::getProductString(char* text)
{
    std::string value;
    if (!configuration.lookUpEmbeddedString("productString", value))
        return false;
    copyText(text, value, kVstMaxProductStrLen);
    return true;
}

bool TSFAudioEffectX::getVendorString(char* text)
{
    copyText(text, vendorName, kVstMaxVendorStrLen);
    return true;
}

VstInt32 TSFAudioEffectX::canDo(char* text)
{
    std::int32_t answer = 0;
    // The host's question itself is the key in the configuration; one that is not listed gets 0,
    // which in VST means "don't know".
    if (!text || !configuration.lookUpEmbeddedInt(text, answer))
        return 0;
    return answer;
}

VstIntPtr TSFAudioEffectX::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (index == vendorShortName)
    {
        if (!ptr)
            return 0;
        char* text = static_cast<char*>(ptr);
        // Written first as the fallback; a configured short name then replaces it.
        copyText(text, vendorName, kVstMaxVendorStrLen);
        std::string shortName;
        if (configuration.lookUpEmbeddedString("shortVendorString", shortName))
            copyText(text, shortName, kVstMaxVendorStrLen);
        return 1;
    }
    // Both numbers must match for a wheel message, and 1 is answered only if an editor used it.
    // Anything else goes to the base class.
    if (index == vendorWheel && value == vendorWheelValue)
        return tsfEditor && tsfEditor->onWheel(opt) ? 1 : 0;
    return AudioEffectX::vendorSpecific(index, value, ptr, opt);
}

} // namespace Tessera
