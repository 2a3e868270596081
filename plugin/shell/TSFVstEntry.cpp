/*
 * Builds an effect for a host and returns its record, turning failures and exceptions into null.
 */
#include "shell/TSFVstEntry.h"

#include "shell/TSFAudioEffectX.h"

namespace Tessera
{

AEffect* TSFVstEntry::createEffect(audioMasterCallback audioMaster, Factory factory)
{
    if (!audioMaster || !factory)
        return nullptr;
    // Declared outside the try block so the handler can delete it; it is still null if the factory
    // threw.
    TSFAudioEffectX* effect = nullptr;
    try
    {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        effect = factory(audioMaster);
        if (!effect || failed(effect->initialise()))
        {
            delete effect;
            return nullptr;
        }
        return effect->getAeffect();
    }
    catch (...)
    {
        delete effect;
        return nullptr;
    }
}

} // namespace Tessera
