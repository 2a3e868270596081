#pragma once

#include "platform/vst2/AudioEffectX.h"

#include <array>
#include <string>
#include <vector>

namespace Tessera
{

/**
 * A tiny effect built on our SDK classes, used to test them, our host and
 * third-party hosts: stereo in and out, two parameters ("Gain", 0..2 times,
 * and "Invert", a switch), two programs ("Unity", "Half Inverted"), and its
 * programs handed to the host as chunks.
 *
 * What it saw of the host (interface version, sample rate, block size, tempo,
 * sample position) is answered to the vendor-specific request 'Tgts' as a
 * text, so that tests can check the host callback's answers.
 */
class GainTestPlugin : public AudioEffectX
{
public:
    static constexpr VstInt32 uniqueId = CCONST('R', 'G', 't', 'p');
    static constexpr VstInt32 numberOfPrograms = 2;
    static constexpr VstInt32 numberOfParameters = 2;
    static constexpr VstInt32 observationsRequest = CCONST('T', 'g', 't', 's');
    /** Bank chunk: tag, then per program its name (24 bytes) and two floats; program chunk: tag,
     * one program. */
    static constexpr VstInt32 programBytes = kVstMaxProgNameLen + numberOfParameters * 4;
    static constexpr VstInt32 bankChunkBytes = 4 + numberOfPrograms * programBytes;
    static constexpr VstInt32 programChunkBytes = 4 + programBytes;

    explicit GainTestPlugin(audioMasterCallback audioMaster);

    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    void resume() override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return 1000; }
    VstInt32 canDo(char* text) override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }

private:
    struct Program
    {
        std::array<char, kVstMaxProgNameLen> name{};
        std::array<float, numberOfParameters> values{};
    };

    float gainOf(const Program& program) const;
    void writeProgram(const Program& program, unsigned char* out) const;
    bool readProgram(const unsigned char* in, Program& program) const;
    void observeHost();

    std::array<Program, numberOfPrograms> programs;
    std::vector<unsigned char> chunk; // the last chunk handed to the host
    VstInt32 hostVersion = 0;
    double lastTempo = 0.0;
    double lastSamplePos = -1.0;
};

} // namespace Tessera
