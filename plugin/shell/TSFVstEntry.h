#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffect.h"

namespace Tessera
{

class TSFAudioEffectX;

/** Defined once by the effect linked into the plug-in: a new effect object for this
    host, constructed but not yet initialised (the entry function does that). May
    throw a result code. */
TSFAudioEffectX* createEffectInstance(audioMasterCallback audioMaster);

/** What the plug-in's exported entry functions do. */
class TSFVstEntry
{
public:
    using Factory = TSFAudioEffectX* (*)(audioMasterCallback);

    /** Asks the host for its interface version (0 refuses), makes the effect with
        factory and initialises it; answers its record, or null after destroying a
        half-built effect on any failure or exception. */
    static AEffect* createEffect(audioMasterCallback audioMaster, Factory factory);
};

} // namespace Tessera
