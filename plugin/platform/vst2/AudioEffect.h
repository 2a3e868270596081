#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffect.h"

namespace Tessera
{

class AEffEditor;

/**
 * The version-1 layer of a VST 2 effect, as the SDK's class of that name
 * behaves: it owns the AEffect record handed to the host, routes the host's
 * calls on that record (dispatcher, process, processReplacing, setParameter,
 * getParameter) to one effect object through static trampolines, answers
 * every request the effect does not override with the SDK's default, and
 * wraps the version-1 host callbacks.
 *
 * The object is created by the plug-in's entry function and deleted by the
 * dispatcher on effClose (so it must be allocated with new).
 *
 * Threads: the dispatcher, setParameter and getParameter come from the host's
 * user-interface or automation thread; process and processReplacing from its
 * audio thread. This layer takes no lock.
 *
 * Deliberately stricter than the SDK: requests that hand a null buffer
 * pointer answer 0 without reaching the effect, effSetProgram ignores indexes
 * outside 0..numPrograms-1, and the trampolines ignore calls on a record
 * without an object and process calls with null channel arrays or a negative
 * length.
 */
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    /** Deletes the editor given to setEditor, as the SDK does. */
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    /** The record the entry function returns to the host. */
    AEffect* getAeffect() { return &cEffect; }

    /** Handles one host request; the switch of the SDK for version-1 requests. */
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    // Requests the effect overrides -----------------------------------------
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    /** name holds at most kVstMaxProgNameLen bytes with its terminating zero. */
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { *name = 0; }

    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0.0f; }
    /** Texts of at most kVstMaxParamStrLen bytes by the interface (many hosts give more). */
    virtual void getParameterLabel(VstInt32, char* label) { *label = 0; }
    virtual void getParameterDisplay(VstInt32, char* text) { *text = 0; }
    virtual void getParameterName(VstInt32, char* text) { *text = 0; }

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    /** Hands the host the effect's bank (isPreset false) or program state; answers its size. */
    virtual VstInt32 getChunk(void** data, bool isPreset = false);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false);

    /** Audio: process adds into the outputs, processReplacing overwrites them. */
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processReplacing(float**, float**, VstInt32) {}
    virtual void processDoubleReplacing(double**, double**, VstInt32) {}

    // Set-up of the record ----------------------------------------------------
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void hasVu(bool state = true) { setFlag(effFlagsHasVu, state); }
    void hasClip(bool state = true) { setFlag(effFlagsHasClip, state); }
    void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void setRealtimeQualities(VstInt32 qualities) { cEffect.realQualities = qualities; }
    void setOfflineQualities(VstInt32 qualities) { cEffect.offQualities = qualities; }

    /** Takes ownership of the editor and sets or clears effFlagsHasEditor. */
    virtual void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor; }

    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    // Version-1 host callbacks ------------------------------------------------
    /** setParameter, then tells the host (audioMasterAutomate). */
    virtual void setParameterAutomated(VstInt32 index, float value);
    /** The host's interface version; 1 when there is no host or it answers 0. */
    virtual VstInt32 getMasterVersion();
    virtual VstInt32 getCurrentUniqueId();
    virtual void masterIdle();
    /** The host answers audioMasterPinConnected with 0 for a connected pin. */
    virtual bool isInputConnected(VstInt32 input);
    virtual bool isOutputConnected(VstInt32 output);

protected:
    /** Calls the host; answers 0 when there is no host callback. */
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    void setFlag(VstInt32 flag, bool state);

    float sampleRate = 44100.0f;  // Hz; the SDK's value until the host tells
    AEffEditor* editor = nullptr; // owned once given to setEditor
    audioMasterCallback audioMaster;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    VstInt32 blockSize = 1024; // samples; the SDK's value until the host tells
    AEffect cEffect{};

private:
    static VstIntPtr VSTCALLBACK dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                                     VstIntPtr value, void* ptr, float opt);
    static float VSTCALLBACK getParameterClass(AEffect* e, VstInt32 index);
    static void VSTCALLBACK setParameterClass(AEffect* e, VstInt32 index, float value);
    static void VSTCALLBACK processClass(AEffect* e, float** inputs, float** outputs,
                                         VstInt32 sampleFrames);
    static void VSTCALLBACK processClassReplacing(AEffect* e, float** inputs, float** outputs,
                                                  VstInt32 sampleFrames);
    static void VSTCALLBACK processClassDoubleReplacing(AEffect* e, double** inputs,
                                                        double** outputs, VstInt32 sampleFrames);
    static AudioEffect* fromRecord(AEffect* e);
};

} // namespace Tessera
