/*
 * Drives one loaded VST 2 effect through its record: the dispatcher for requests by opcode, and
 * direct function pointers for parameters and audio. load checks the record in stages before it
 * hands out an object, and the other methods then use the effect pointer without a null check. The
 * text getters other than programNameIndexed share one buffer helper. resume and suspend share the
 * resumed flag, but process does not look at it, so callers resume first.
 */
#include "tools/vsthost/VstHostedPlugin.h"

#include <algorithm>
#include <cstring>

namespace Tessera
{

// Until attach, the effect member stays null, so an early return destroys the object without a
// dispatcher call. After that, a failure return also sends effClose through the destructor.
std::unique_ptr<VstHostedPlugin> VstHostedPlugin::load(const std::string& path,
                                                       const Settings& settings, std::string& error)
{
    auto module = VstModule::open(path, error);
    if (module == nullptr)
        return nullptr;
    std::unique_ptr<VstHostedPlugin> plugin(new VstHostedPlugin(std::move(module), settings));

    // The plug-in may call the host from inside its entry, before a record exists, so this thread
    // must be registered first.
    plugin->callback.beginLoading();
    AEffect* effect = plugin->module->entry()(&VstHostCallback::entry);
    if (effect == nullptr)
    {
        error = "the plug-in's entry returned no effect";
        return nullptr;
    }
    if (effect->magic != kEffectMagic || effect->dispatcher == nullptr)
    {
        error = "the plug-in's entry returned no VST 2 effect record";
        return nullptr; // not ours to close: the record cannot be trusted
    }
    plugin->callback.attach(effect);
    plugin->effect = effect;
    // The limits are inclusive: 64 inputs pass, 65 are refused, and 0 is allowed. Callers size
    // buffers and bound loops by these counts.
    if (effect->numInputs < 0 || effect->numInputs > maxChannels || effect->numOutputs < 0 ||
        effect->numOutputs > maxChannels || effect->numParams < 0 || effect->numParams > maxCount ||
        effect->numPrograms < 0 || effect->numPrograms > maxCount)
    {
        error = "the plug-in reports implausible channel, parameter or program counts";
        return nullptr; // the destructor closes the effect
    }

    plugin->dispatch(effOpen);
    // The rate travels in the float argument and the block size in value; both match what the
    // callback object was built with.
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(settings.sampleRate));
    plugin->dispatch(effSetBlockSize, 0, settings.blockSize);
    return plugin;
}

VstHostedPlugin::VstHostedPlugin(std::unique_ptr<VstModule> module, const Settings& settings)
    : module(std::move(module)), callback(settings.sampleRate, settings.blockSize)
{
}

// effect is null when load failed before attach, and then there is nothing to close. Members are
// destroyed after this body, so the module that holds the dispatcher's code still exists here.
VstHostedPlugin::~VstHostedPlugin()
{
    if (effect != nullptr)
    {
        suspend();
        dispatch(effClose);
    }
}

VstIntPtr VstHostedPlugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                    float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The zeroed buffer gives an empty string when the plug-in writes nothing, and the forced last
// zero limits the result to 1023 characters. The dispatcher's return value is ignored.
std::string VstHostedPlugin::text(VstInt32 opcode, VstInt32 index, VstIntPtr value)
{
    char buffer[textBufferBytes] = {};
    dispatch(opcode, index, value, buffer);
    buffer[textBufferBytes - 1] = 0;
    return std::string(buffer, strnlen(buffer, textBufferBytes));
}

std::string VstHostedPlugin::effectName()
{
    return text(effGetEffectName);
}

std::string VstHostedPlugin::vendorString()
{
    return text(effGetVendorString);
}

std::string VstHostedPlugin::productString()
{
    return text(effGetProductString);
}

int VstHostedPlugin::vendorVersion()
{
    return static_cast<int>(dispatch(effGetVendorVersion));
}

int VstHostedPlugin::vstVersion()
{
    return static_cast<int>(dispatch(effGetVstVersion));
}

int VstHostedPlugin::canDo(const std::string& query)
{
    // The dispatcher takes a non-const pointer, so the query goes in as a zero-terminated copy.
    std::vector<char> buffer(query.begin(), query.end());
    buffer.push_back(0);
    const VstIntPtr answer = dispatch(effCanDo, 0, 0, buffer.data());
    // Only the sign counts: an answer of 5 becomes 1 and -3 becomes -1.
    return answer > 0 ? 1 : answer < 0 ? -1 : 0;
}

std::string VstHostedPlugin::parameterName(int index)
{
    return text(effGetParamName, index);
}

std::string VstHostedPlugin::parameterDisplay(int index)
{
    return text(effGetParamDisplay, index);
}

std::string VstHostedPlugin::parameterLabel(int index)
{
    return text(effGetParamLabel, index);
}

float VstHostedPlugin::parameter(int index)
{
    return effect->getParameter != nullptr ? effect->getParameter(effect, index) : 0.0f;
}

void VstHostedPlugin::setParameter(int index, float value)
{
    if (effect->setParameter != nullptr)
        effect->setParameter(effect, index, value);
}

int VstHostedPlugin::program()
{
    return static_cast<int>(dispatch(effGetProgram));
}

void VstHostedPlugin::setProgram(int index)
{
    dispatch(effBeginSetProgram);
    // The program number goes in value, not in the index argument.
    dispatch(effSetProgram, 0, index);
    dispatch(effEndSetProgram);
}

std::string VstHostedPlugin::programName()
{
    return text(effGetProgramName);
}

std::optional<std::string> VstHostedPlugin::programNameIndexed(int index)
{
    char buffer[textBufferBytes] = {};
    // Unlike text, this looks at the return value: 0 means no name, whatever the buffer holds.
    if (dispatch(effGetProgramNameIndexed, index, 0, buffer) == 0)
        return std::nullopt;
    buffer[textBufferBytes - 1] = 0;
    return std::string(buffer, strnlen(buffer, textBufferBytes));
}

std::optional<std::vector<std::uint8_t>> VstHostedPlugin::chunk(bool isProgram)
{
    if ((effect->flags & effFlagsProgramChunks) == 0)
        return std::nullopt;
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, isProgram ? 1 : 0, 0, &data);
    // A size without a pointer counts as no state, and so does a pointer with a size of zero or
    // less.
    if (data == nullptr || size <= 0 || size > maxChunkBytes)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool VstHostedPlugin::setChunk(const std::vector<std::uint8_t>& bytes, bool isProgram)
{
    if (bytes.empty() || (effect->flags & effFlagsProgramChunks) == 0)
        return false;
    // The plug-in gets its own copy: it may keep or change what it is given.
    std::vector<std::uint8_t> copy = bytes;
    return dispatch(effSetChunk, isProgram ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.data()) != 0;
}

void VstHostedPlugin::resume()
{
    if (resumed)
        return;
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed = true;
}

void VstHostedPlugin::suspend()
{
    if (!resumed)
        return;
    // Reverses the order of resume: processing stops before the mains go off.
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

bool VstHostedPlugin::canProcess() const
{
    // The flag decides which pointer is looked at, so an effect flagged as replacing but without
    // processReplacing answers false even when process is set.
    return (effect->flags & effFlagsCanReplacing) != 0 ? effect->processReplacing != nullptr
                                                       : effect->process != nullptr;
}

void VstHostedPlugin::process(float** inputs, float** outputs, int frames)
{
    callback.processing = true;
    if ((effect->flags & effFlagsCanReplacing) != 0 && effect->processReplacing != nullptr)
    {
        effect->processReplacing(effect, inputs, outputs, frames);
    }
    else if (effect->process != nullptr)
    {
        // process adds to what the outputs already hold, so samples left from the previous block
        // would be mixed in without this.
        for (int c = 0; c < effect->numOutputs; ++c)
            std::fill(outputs[c], outputs[c] + frames, 0.0f);
        effect->process(effect, inputs, outputs, frames);
    }
    callback.processing = false;
    // Moving on after the call means the effect sees the position of the block's first frame: 0,
    // 64, 128 for blocks of 64.
    callback.advance(frames);
}

} // namespace Tessera
