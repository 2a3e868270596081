#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

namespace Tessera
{

class AudioEffect;

/**
 * The editor side of a VST 2 effect as the SDK defines it: the effect's
 * dispatcher forwards the editor requests (effEditGetRect, effEditOpen,
 * effEditClose, effEditIdle, key and knob-mode requests) here. This base
 * class answers them with "no editor": no rectangle, open fails, keys are not
 * used.
 *
 * An effect shows that it has an editor with AudioEffect::setEditor, which
 * sets effFlagsHasEditor; from then on the effect owns the editor and deletes
 * it in its destructor.
 *
 * Thread: every call comes from the host's user-interface thread.
 */
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }

    /** effEditGetRect: stores the editor's size in *rect; the base has none. */
    virtual bool getRect(ERect** rect);
    /** effEditOpen: ptr is the host's parent window; the base remembers it and answers false. */
    virtual bool open(void* ptr);
    /** effEditClose. */
    virtual void close();
    virtual bool isOpen() const { return systemWindow != nullptr; }
    /** effEditIdle: regular call from the host while the editor is open. */
    virtual void idle() {}

    /** effSetEditKnobMode: 0 circular, 1 circular relative, 2 linear. */
    virtual bool setKnobMode(VstInt32 mode);
    /** Mouse-wheel distance from the host (hosts send it as a vendor-specific request). */
    virtual bool onWheel(float distance);
    /** effEditKeyDown / effEditKeyUp: true when the editor used the key. */
    virtual bool onKeyDown(VstKeyCode& keyCode);
    virtual bool onKeyUp(VstKeyCode& keyCode);

protected:
    AudioEffect* effect;          // not owned: the effect owns the editor
    void* systemWindow = nullptr; // the host's parent window while open
};

} // namespace Tessera
