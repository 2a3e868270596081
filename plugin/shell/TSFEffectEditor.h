#pragma once

#include "platform/vst2/AEffEditor.h"

namespace Tessera
{

class TSFAudioEffectX;

/** What the effect tells its editor: parameter values, redraws, program changes
    and new channel counts. The framework's editor derives from it; this base does
    nothing with any of them.

    The effect owns its editor once attached (TSFAudioEffectX::attachEditor), which
    sets the has-editor flag of the effect record. Thread: the host's
    user-interface thread. */
class TSFEffectEditor : public AEffEditor
{
public:
    explicit TSFEffectEditor(TSFAudioEffectX* effect);

    /** A parameter of the current program was set to the normalised value. */
    virtual void setParameter(int index, float value);
    /** Asks for a redraw of what changed. */
    virtual void postUpdate();
    /** The effect switched to another program. */
    virtual void programChanged();
    /** The host connected another number of pins. */
    virtual void setChannelCounts(int inputs, int outputs);

    TSFAudioEffectX* getTSFEffect() const { return tsfEffect; }

private:
    TSFAudioEffectX* tsfEffect;
};

} // namespace Tessera
