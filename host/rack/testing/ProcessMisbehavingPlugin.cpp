// VST 2 plug-ins that scan and load as the gain test plug-in does and then
// misbehave, for the plug-in bridge's tests: built once per kind.
//   SONARO_PROCESS_CRASH  crashes in its first process call ("ProcessCrash")
//   SONARO_PROCESS_HANG   spins for ever in its first process call ("ProcessHang")
//   SONARO_PROCESS_NAN    puts out NaN ("ProcessNaN")
//   SONARO_STATE_CRASH    crashes when a chunk is set ("StateCrash")
//   none of them          the plain gain, named "BridgeGain"

#include "platform/vst2/VstExport.h"
#include "platform/vst2/test/GainTestPlugin.h"

#include <csignal>
#include <cstring>
#include <limits>
#include <new>

namespace
{
#if defined(SONARO_PROCESS_CRASH)
constexpr const char* kindName = "ProcessCrash";
#elif defined(SONARO_PROCESS_HANG)
constexpr const char* kindName = "ProcessHang";
#elif defined(SONARO_PROCESS_NAN)
constexpr const char* kindName = "ProcessNaN";
#elif defined(SONARO_STATE_CRASH)
constexpr const char* kindName = "StateCrash";
#else
constexpr const char* kindName = "BridgeGain";
#endif

class Misbehaving final : public Tessera::GainTestPlugin
{
public:
    explicit Misbehaving(audioMasterCallback host) : GainTestPlugin(host) {}

    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override
    {
#if defined(SONARO_PROCESS_CRASH)
        std::raise(SIGSEGV);
#elif defined(SONARO_PROCESS_HANG)
        for (volatile bool spin = true; spin;)
        {
        }
#elif defined(SONARO_PROCESS_NAN)
        for (int c = 0; c < 2; ++c)
            for (VstInt32 i = 0; i < frames; ++i)
                outputs[c][i] = std::numeric_limits<float>::quiet_NaN();
        return;
#endif
        GainTestPlugin::processReplacing(inputs, outputs, frames);
    }

    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override
    {
#if defined(SONARO_STATE_CRASH)
        std::raise(SIGSEGV);
#endif
        return GainTestPlugin::setChunk(data, byteSize, isPreset);
    }

    bool getEffectName(char* name) override
    {
        std::strncpy(name, kindName, kVstMaxEffectNameLen - 1);
        name[kVstMaxEffectNameLen - 1] = 0;
        return true;
    }
    bool getProductString(char* text) override { return getEffectName(text); }
};
} // namespace

VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) Misbehaving(host);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}
