/*
 * Sets the effect up and routes its audio. Set-up goes from the layout to the factory bank, the
 * algorithm and then the editor, and returns early if the bank or the algorithm fails. Both
 * process calls first match the algorithm's recording and metering to the editor's open flag, then
 * either pass the input through or hand the block to the base class. The bypass byte is atomic
 * because the host may switch it while a block is running.
 */
#include "resonaut/ResonautPlugin.h"

#include "params/ResFreqScaler.h"
#include "params/TSFParameterBase.h"
#include "resonaut/ResonautAlgorithm.h"
#include "resonaut/ResonautEditor.h"
#include "resonaut/ResonautFactoryPrograms.h"
#include "resonaut/ResonautProgramBuilder.h"
#include "shell/TSFEffectLayout.h"
#include "shell/TSFVstPreset.h"
#include "shell/TSFVstPresetArray.h"

#include <algorithm>
#include <cstring>

namespace Tessera
{
namespace
{

/** Fills the effect's bank: one working program, copies of it added to the bank. */
class PresetArrayBuilder : public ResonautProgramBuilder
{
public:
    explicit PresetArrayBuilder(TSFVstPresetArray& bank) : bank(bank) {}

    void addParameter(std::unique_ptr<TSFParameterBase> parameter) override
    {
        working.addParameter(std::move(parameter));
    }
    TSFParameterBase* workingParameter(int index) override { return working.getParameter(index); }
    void setWorkingName(const char* name) override { working.setName(name); }
    // The bank gets a copy, so later changes to the working program leave the programs already
    // added as they are.
    void addWorkingCopyToBank() override { bank.add(working); }
    int bankSize() const override { return bank.count(); }
    TSFParameterBase* bankParameter(int program, int index) override
    {
        TSFVstPreset* preset = bank.get(program);
        return preset ? preset->getParameter(index) : nullptr;
    }

private:
    TSFVstPresetArray& bank;
    TSFVstPreset working;
};

/** The effect's identity and layout when the embedded configuration lacks a key. */
TSFEffectLayout defaultLayout()
{
    TSFEffectLayout layout;
    layout.uniqueID = fourCC("QRsn");
    layout.canMono = true;
    layout.declaredInputs = layout.declaredOutputs = 2;
    layout.algorithmInputs = layout.algorithmOutputs = 2;
    return layout;
}

/** Version of the chunk format written, and the range read. */
constexpr std::int32_t writtenChunkVersion = 256;
constexpr std::int32_t oldestChunkVersion = 256;
constexpr std::int32_t newestChunkVersion = 409;

} // namespace

ResonautPlugin::ResonautPlugin(audioMasterCallback audioMaster) : TSFAudioEffectX(audioMaster) {}

ResonautPlugin::~ResonautPlugin()
{
    // While this class still exists: shutting down suspends the algorithm.
    shutDown();
}

CommonResult ResonautPlugin::setUp()
{
    const TSFEffectLayout layout =
        TSFEffectLayout::read(getEmbeddedConfiguration(), defaultLayout());
    applyLayout(layout);
    // Chunks are written as version 256; versions 256 to 409 are accepted when reading.
    setChunkVersions(writtenChunkVersion, oldestChunkVersion, newestChunkVersion);

    const CommonResult programs = createPrograms();
    if (failed(programs))
        return programs;

    auto algorithm = std::make_unique<ResonautAlgorithm>(
        this, getSampleRate(), layout.algorithmInputs, layout.algorithmOutputs);
    const CommonResult result = algorithm->init();
    if (failed(result))
        return result;
    // The tempo source is a private base, so this conversion compiles only inside the class. It
    // has to come before the next line, which moves the pointer away.
    algorithm->setTempoSource(this);
    attachAlgorithm(std::move(algorithm), 0);
    attachEditor(new ResonautEditor(this));
    return Result::ok;
}

CommonResult ResonautPlugin::createPrograms()
{
    PresetArrayBuilder builder(getPresetArray());
    frequencyScaler = ResonautFactoryPrograms::build(builder);
    // The counts are taken from the bank, so this must follow the build that fills it.
    updateCountsFromBank();
    return Result::ok;
}

ResonautAlgorithm* ResonautPlugin::getResonautAlgorithm() const
{
    // The cast is unchecked; it holds because setUp attaches nothing but a ResonautAlgorithm.
    return static_cast<ResonautAlgorithm*>(getAlgorithm());
}

ResonautTempoSource::HostTempo ResonautPlugin::hostTempo()
{
    const VstTimeInfo* info = getTimeInfo(kVstTempoValid);
    if (!info)
        return {};
    // The tempo is passed on even when its flag is clear, so callers must look at tempoValid
    // before using it.
    return {true, (info->flags & kVstTempoValid) != 0, info->tempo};
}

bool ResonautPlugin::setBypass(bool onOff)
{
    // Relaxed order is enough, as no other data is published through this byte.
    bypassed.store(onOff ? 1 : 0, std::memory_order_relaxed);
    return true;
}

void ResonautPlugin::followEditor()
{
    if (ResonautAlgorithm* algorithm = getResonautAlgorithm())
    {
        const bool open = hasStateFlags(stateEditorOpen);
        algorithm->setHistoryRecording(open);
        algorithm->setMetering(open);
    }
}

void ResonautPlugin::process(float** inputs, float** outputs, VstInt32 frames)
{
    // Done before the bypass test, so that opening or closing the editor is followed during bypass
    // too.
    followEditor();
    if (isBypassed())
        bypassBlock(inputs, outputs, frames, true);
    else
        TSFAudioEffectX::process(inputs, outputs, frames);
}

void ResonautPlugin::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    followEditor();
    if (isBypassed())
        bypassBlock(inputs, outputs, frames, false);
    else
        TSFAudioEffectX::processReplacing(inputs, outputs, frames);
}

void ResonautPlugin::bypassBlock(float** inputs, float** outputs, VstInt32 frames,
                                 bool accumulate) const
{
    if (!inputs || !outputs || frames <= 0)
        return;
    // At most two channels, fewer if either side has fewer: 1 input and 2 outputs give 1, and the
    // second output is left untouched.
    const int channels = std::min({2, int(cEffect.numInputs), int(cEffect.numOutputs)});
    for (int c = 0; c < channels; ++c)
    {
        const float* in = inputs[c];
        float* out = outputs[c];
        if (!in || !out)
            continue;
        // When the host passes the same buffer for both sides, replacing needs no copy. Otherwise
        // memmove is used because it allows the two ranges to overlap.
        if (accumulate)
            for (VstInt32 i = 0; i < frames; ++i)
                out[i] += in[i];
        else if (in != out)
            std::memmove(out, in, std::size_t(frames) * sizeof(float));
    }
}

} // namespace Tessera
