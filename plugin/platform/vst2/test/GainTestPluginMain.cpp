// The exported VST 2 entry of the gain test plug-in: "VSTPluginMain", the name
// current Linux hosts look for, and "main", the name older hosts use.

#include "platform/vst2/VstExport.h"
#include "platform/vst2/test/GainTestPlugin.h"

#include <new>

namespace
{
AEffect* createEffect(audioMasterCallback host)
{
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* effect = new (std::nothrow) Tessera::GainTestPlugin(host);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}
} // namespace

#ifndef GAIN_TEST_MAIN_ONLY
VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    return createEffect(host);
}
#endif

// A C++ function may not be called main, so the symbol is named by hand.
VST_EXPORT_MAIN AEffect* vstMainEntry(audioMasterCallback host) __asm__(VST_MAIN_SYMBOL);
VST_EXPORT_MAIN_DIRECTIVE

AEffect* vstMainEntry(audioMasterCallback host)
{
    return createEffect(host);
}
