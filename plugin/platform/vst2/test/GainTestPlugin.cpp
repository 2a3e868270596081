/*
 * Scales a stereo signal by the current program's gain, with the sign flipped when its second
 * parameter is on. Both audio paths first look at the host's time info, and what they saw, with
 * the host version read at construction, comes back as text through vendorSpecific. Programs
 * travel as tagged chunks: getChunk serialises through writeProgram, and setChunk validates
 * through readProgram before it replaces anything. Accesses to the current program rely on
 * curProgram being in range, so setProgram refuses other values.
 */
#include "platform/vst2/test/GainTestPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tessera
{
namespace
{
// The tags are copied into and out of chunks as native integers, so their byte order is that of
// the machine.
constexpr VstInt32 bankTag = CCONST('G', 'T', 'P', 'B');
constexpr VstInt32 programTag = CCONST('G', 'T', 'P', 'P');

// snprintf cuts the text to capacity - 1 characters and still terminates it, so capacity includes
// the terminator and must not exceed the room at out.
void copyText(char* out, const char* text, std::size_t capacity)
{
    std::snprintf(out, capacity, "%s", text);
}
} // namespace

GainTestPlugin::GainTestPlugin(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, numberOfPrograms, numberOfParameters)
{
    setUniqueID(uniqueId);
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    programsAreChunks();
    copyText(programs[0].name.data(), "Unity", kVstMaxProgNameLen);
    // Values are stored normalised: 0.5 gives a gain of 1.0, and 0 leaves the inversion off.
    programs[0].values = {0.5f, 0.0f};
    copyText(programs[1].name.data(), "Half Inverted", kVstMaxProgNameLen);
    // 0.25 gives a gain of 0.5 and 1.0 turns the inversion on, so samples are multiplied by -0.5.
    programs[1].values = {0.25f, 1.0f};
    hostVersion = getMasterVersion();
}

void GainTestPlugin::setProgram(VstInt32 program)
{
    // An out-of-range request keeps the old program, because curProgram indexes the array
    // elsewhere without a check.
    if (program >= 0 && program < numberOfPrograms)
        curProgram = program;
}

void GainTestPlugin::setProgramName(char* name)
{
    copyText(programs[curProgram].name.data(), name, kVstMaxProgNameLen);
}

void GainTestPlugin::getProgramName(char* name)
{
    copyText(name, programs[curProgram].name.data(), kVstMaxProgNameLen);
}

bool GainTestPlugin::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    if (index < 0 || index >= numberOfPrograms)
        return false;
    copyText(text, programs[index].name.data(), kVstMaxProgNameLen);
    return true;
}

void GainTestPlugin::setParameter(VstInt32 index, float value)
{
    // The clamp stores 1.5 as 1.0, in line with the range readProgram accepts; an unknown index
    // changes nothing.
    if (index >= 0 && index < numberOfParameters)
        programs[curProgram].values[index] = std::clamp(value, 0.0f, 1.0f);
}

float GainTestPlugin::getParameter(VstInt32 index)
{
    return index >= 0 && index < numberOfParameters ? programs[curProgram].values[index] : 0.0f;
}

void GainTestPlugin::getParameterLabel(VstInt32 index, char* label)
{
    copyText(label, index == 0 ? "x" : "", kVstMaxParamStrLen);
}

void GainTestPlugin::getParameterDisplay(VstInt32 index, char* text)
{
    const Program& program = programs[curProgram];
    if (index == 0)
        std::snprintf(text, kVstMaxParamStrLen, "%.2f", gainOf(program));
    else if (index == 1)
        copyText(text, program.values[1] >= 0.5f ? "On" : "Off", kVstMaxParamStrLen);
    else
        text[0] = 0;
}

void GainTestPlugin::getParameterName(VstInt32 index, char* text)
{
    copyText(text, index == 0 ? "Gain" : index == 1 ? "Invert" : "", kVstMaxParamStrLen);
}

float GainTestPlugin::gainOf(const Program& program) const
{
    return 2.0f * program.values[0];
}

// Writes the whole fixed-size name field and then the raw floats, 24 + 2 * 4 = 32 bytes, so out
// needs programBytes of room.
void GainTestPlugin::writeProgram(const Program& program, unsigned char* out) const
{
    std::memcpy(out, program.name.data(), kVstMaxProgNameLen);
    std::memcpy(out + kVstMaxProgNameLen, program.values.data(), numberOfParameters * 4);
}

bool GainTestPlugin::readProgram(const unsigned char* in, Program& program) const
{
    // Decoding into a local first leaves the caller's program unchanged when the data is rejected.
    Program read;
    std::memcpy(read.name.data(), in, kVstMaxProgNameLen);
    std::memcpy(read.values.data(), in + kVstMaxProgNameLen, numberOfParameters * 4);
    // The name in a chunk may fill its field without a terminator, but the later "%s" copies need
    // one.
    read.name.back() = 0;
    // The negated range test also rejects NaN, for which both comparisons are false.
    for (float v : read.values)
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
    program = read;
    return true;
}

VstInt32 GainTestPlugin::getChunk(void** data, bool isPreset)
{
    // The host receives a pointer into this member, so the bytes last only until the next getChunk
    // or the end of the effect. A program chunk takes 4 + 32 = 36 bytes, a bank 4 + 2 * 32 = 68.
    chunk.assign(isPreset ? programChunkBytes : bankChunkBytes, 0);
    const VstInt32 tag = isPreset ? programTag : bankTag;
    std::memcpy(chunk.data(), &tag, 4);
    if (isPreset)
        writeProgram(programs[curProgram], chunk.data() + 4);
    else
        for (VstInt32 i = 0; i < numberOfPrograms; ++i)
            writeProgram(programs[i], chunk.data() + 4 + i * programBytes);
    *data = chunk.data();
    return static_cast<VstInt32>(chunk.size());
}

VstInt32 GainTestPlugin::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    const VstInt32 expected = isPreset ? programChunkBytes : bankChunkBytes;
    VstInt32 tag = 0;
    // The exact size is required before data is read, which keeps the fixed offsets below inside
    // the buffer.
    if (byteSize != expected)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::memcpy(&tag, bytes, 4);
    if (tag != (isPreset ? programTag : bankTag))
        return 0;
    if (isPreset)
        return readProgram(bytes + 4, programs[curProgram]) ? 1 : 0;
    // The bank is decoded into a copy and committed as a whole, so a bad second program does not
    // leave the first one already replaced.
    std::array<Program, numberOfPrograms> read = programs;
    for (VstInt32 i = 0; i < numberOfPrograms; ++i)
        if (!readProgram(bytes + 4 + i * programBytes, read[i]))
            return 0;
    programs = read;
    return 1;
}

void GainTestPlugin::resume()
{
    updateSampleRate();
    updateBlockSize();
}

void GainTestPlugin::observeHost()
{
    // When the host returns no time info, the previous observations stay.
    if (const VstTimeInfo* time = getTimeInfo(kVstTempoValid))
    {
        // A tempo the host has not flagged as valid is recorded as 0.0; the sample position is
        // taken without a flag.
        lastTempo = (time->flags & kVstTempoValid) != 0 ? time->tempo : 0.0;
        lastSamplePos = time->samplePos;
    }
}

// Adds to what the output buffers already hold, so the caller decides their starting content. A
// channel with a null buffer on either side is skipped.
void GainTestPlugin::process(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    observeHost();
    const Program& program = programs[curProgram];
    const float gain = gainOf(program) * (program.values[1] >= 0.5f ? -1.0f : 1.0f);
    for (int c = 0; c < 2; ++c)
        if (inputs[c] != nullptr && outputs[c] != nullptr)
            for (VstInt32 i = 0; i < sampleFrames; ++i)
                outputs[c][i] += inputs[c][i] * gain;
}

// Overwrites the outputs instead of adding to them. Each sample is read before its slot is
// written, so a channel may use one buffer for input and output.
void GainTestPlugin::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    observeHost();
    const Program& program = programs[curProgram];
    const float gain = gainOf(program) * (program.values[1] >= 0.5f ? -1.0f : 1.0f);
    for (int c = 0; c < 2; ++c)
        if (inputs[c] != nullptr && outputs[c] != nullptr)
            for (VstInt32 i = 0; i < sampleFrames; ++i)
                outputs[c][i] = inputs[c][i] * gain;
}

bool GainTestPlugin::getEffectName(char* name)
{
    copyText(name, "GainTest", kVstMaxEffectNameLen);
    return true;
}

bool GainTestPlugin::getVendorString(char* text)
{
    copyText(text, "Tessera Test", kVstMaxVendorStrLen);
    return true;
}

bool GainTestPlugin::getProductString(char* text)
{
    copyText(text, "Gain Test Effect", kVstMaxProductStrLen);
    return true;
}

// Answers 1 for a supported capability, -1 for one that is ruled out and 0 for a string it does
// not know.
VstInt32 GainTestPlugin::canDo(char* text)
{
    if (std::strcmp(text, "2in2out") == 0 || std::strcmp(text, "1in1out") == 0 ||
        std::strcmp(text, "receiveVstTimeInfo") == 0)
        return 1;
    if (std::strcmp(text, "receiveVstEvents") == 0 || std::strcmp(text, "2in4out") == 0)
        return -1;
    return 0;
}

VstIntPtr GainTestPlugin::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float)
{
    // value is the capacity of the buffer at ptr in bytes; at least 1 is needed for the
    // terminator, and longer text is cut to fit.
    if (index != observationsRequest || ptr == nullptr || value < 1)
        return 0;
    std::snprintf(static_cast<char*>(ptr), static_cast<std::size_t>(value),
                  "version=%d rate=%.0f block=%d tempo=%.1f pos=%.0f", hostVersion, sampleRate,
                  blockSize, lastTempo, lastSamplePos);
    return 1;
}

} // namespace Tessera
