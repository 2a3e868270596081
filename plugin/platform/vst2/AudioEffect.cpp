/*
 * Connects the host's C-style calls on an AEffect record to a C++ effect object, and the object's
 * own questions back to the host. The constructor fills the record with static functions; each
 * finds its object through fromRecord and calls the matching virtual method, so overrides in
 * derived classes are reached. The base dispatcher decodes the opcode and picks index, value, ptr
 * or opt as the argument. In the other direction the callbacks go through callHost, which supplies
 * the record and copes with a missing host.
 */
#include "platform/vst2/AudioEffect.h"

#include "platform/vst2/AEffEditor.h"

namespace Tessera
{

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    cEffect.magic = kEffectMagic;
    // Static functions, because the host calls plain function pointers and passes the record
    // instead of a this pointer.
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1; // the SDK's default: mono in, stereo out
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // Stored as an AudioEffect pointer, the same type fromRecord casts back to. Storing a derived
    // pointer here could give a wrong address under multiple inheritance.
    cEffect.object = this;
    // Stays in force until the effect calls setUniqueID.
    cEffect.uniqueID = CCONST('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

AudioEffect::~AudioEffect()
{
    // Needs the complete AEffEditor type from the include above; an effect without an editor
    // deletes null, which does nothing.
    delete editor;
}

// Gives null for a null record, a wrong magic number or a cleared object field; the callers then
// do nothing or answer 0.
AudioEffect* AudioEffect::fromRecord(AEffect* e)
{
    if (e == nullptr || e->magic != kEffectMagic)
        return nullptr;
    return static_cast<AudioEffect*>(e->object);
}

VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt)
{
    AudioEffect* effect = fromRecord(e);
    if (effect == nullptr)
        return 0;
    if (opcode == effClose)
    {
        // The virtual call lets the effect's close run while the object is still whole, before any
        // destructor. Its answer is dropped: the host gets 1.
        effect->dispatcher(opcode, index, value, ptr, opt);
        e->object = nullptr; // later calls through a stale record do nothing
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

float AudioEffect::getParameterClass(AEffect* e, VstInt32 index)
{
    AudioEffect* effect = fromRecord(e);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value)
{
    if (AudioEffect* effect = fromRecord(e))
        effect->setParameter(index, value);
}

// A block of 0 frames is passed on, so process must cope with an empty one. The two replacing
// variants use the same test.
void AudioEffect::processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    AudioEffect* effect = fromRecord(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr && sampleFrames >= 0)
        effect->process(inputs, outputs, sampleFrames);
}

void AudioEffect::processClassReplacing(AEffect* e, float** inputs, float** outputs,
                                        VstInt32 sampleFrames)
{
    AudioEffect* effect = fromRecord(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr && sampleFrames >= 0)
        effect->processReplacing(inputs, outputs, sampleFrames);
}

void AudioEffect::processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                              VstInt32 sampleFrames)
{
    AudioEffect* effect = fromRecord(e);
    if (effect != nullptr && inputs != nullptr && outputs != nullptr && sampleFrames >= 0)
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // The test runs on the full-width value before the cast. With 16 programs it accepts 0 to
        // 15, and a 64-bit value of 0x100000000 is refused instead of being cut down to program 0.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        // The text requests answer 0 whether or not the buffer was filled, so the result lies in
        // the buffer alone.
        if (text != nullptr)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text != nullptr)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text != nullptr)
            getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text != nullptr)
            getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text != nullptr)
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        // The rate travels in opt, the block size in value.
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        // ptr is the address of the host's own ERect pointer, which the editor sets; the rectangle
        // itself is not copied here.
        return editor != nullptr && ptr != nullptr && editor->getRect(static_cast<ERect**>(ptr))
                   ? 1
                   : 0;
    case effEditOpen:
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case effIdentify:
        return CCONST('N', 'v', 'E', 'f');
    case effGetChunk:
        // An index of 0 asks for the whole bank, any other for the current program. For
        // effSetChunk the byte count comes in value.
        return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        return ptr != nullptr ? setChunk(ptr, static_cast<VstInt32>(value), index != 0) : 0;
    default:
        return 0;
    }
}

VstInt32 AudioEffect::getChunk(void**, bool)
{
    return 0;
}

VstInt32 AudioEffect::setChunk(void*, VstInt32, bool)
{
    return 0;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

// Touches only the bits of flag: with flags at 17 (editor 1, replacing 16), clearing the editor
// bit leaves 16.
void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

// Passes the effect's own record, by which the host can tell which effect is calling.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt)
{
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The parameter is set before the host is told, so a host that reads it back during the
    // callback gets the new value.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstInt32 AudioEffect::getMasterVersion()
{
    const VstIntPtr version = callHost(audioMasterVersion);
    return version != 0 ? static_cast<VstInt32>(version) : 1;
}

VstInt32 AudioEffect::getCurrentUniqueId()
{
    return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

bool AudioEffect::isInputConnected(VstInt32 input)
{
    // The value argument picks the side, 0 for inputs and 1 for outputs. Without a host callHost
    // answers 0, so the pins then count as connected.
    return callHost(audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffect::isOutputConnected(VstInt32 output)
{
    return callHost(audioMasterPinConnected, output, 1) == 0;
}

} // namespace Tessera
