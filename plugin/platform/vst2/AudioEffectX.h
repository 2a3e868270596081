#pragma once

#include "platform/vst2/AudioEffect.h"
#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

namespace Tessera
{

/**
 * The version-2 layer of a VST 2 effect, as the SDK's class of that name
 * behaves (interface version 2.2, which getVstVersion reports): events,
 * capability queries, names, pins, bypass, tail, program requests by index,
 * program-change brackets, and the version-2 host callbacks (time
 * information, sample rate and block size, automation brackets, display
 * refresh, host names).
 *
 * Requests the effect does not override answer the SDK's defaults: "don't
 * know" (0) to canDo, false to the name requests, no tail, category from the
 * synth flag, keys not required. Threads as for AudioEffect; processEvents
 * comes from the audio thread.
 */
class AudioEffectX : public AudioEffect
{
public:
    /** The interface version getVstVersion reports. */
    static constexpr VstInt32 vstVersion = 2200;

    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) override;

    // Requests the effect overrides -----------------------------------------
    /** effProcessEvents, on the audio thread before the block they belong to. */
    virtual VstInt32 processEvents(VstEvents*) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32) { return true; }
    /** effString2Parameter; a null text asks whether the effect can parse texts. */
    virtual bool string2parameter(VstInt32, char*) { return false; }
    virtual VstInt32 getNumCategories() { return 1; }
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
    virtual bool copyProgram(VstInt32) { return false; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }
    virtual void inputConnected(VstInt32, bool) {}
    virtual void outputConnected(VstInt32, bool) {}
    virtual bool getInputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getParameterProperties(VstInt32, VstParameterProperties*) { return false; }
    virtual VstPlugCategory getPlugCategory();
    virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*)
    {
        return false;
    }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** input,
                                       VstSpeakerArrangement** output);
    virtual void setBlockSizeAndSampleRate(VstInt32 size, float rate);
    virtual bool setBypass(bool) { return false; }
    /** Names of at most kVstMaxEffectNameLen, kVstMaxVendorStrLen, kVstMaxProductStrLen. */
    virtual bool getEffectName(char*) { return false; }
    virtual bool getErrorText(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }
    /** 1 yes, -1 no, 0 don't know. */
    virtual VstInt32 canDo(char*) { return 0; }
    /** Samples of sound after the input stops; 0 means the default, 1 means none. */
    virtual VstInt32 getGetTailSize() { return 0; }
    /** effIdle: the host's idle call when the effect asked for one. */
    virtual VstInt32 fxIdle() { return 0; }
    virtual bool keysRequired() { return false; }
    virtual VstInt32 getVstVersion() { return vstVersion; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }
    virtual bool setProcessPrecision(VstInt32) { return false; }
    virtual VstInt32 getNumMidiInputChannels() { return 0; }
    virtual VstInt32 getNumMidiOutputChannels() { return 0; }
    virtual VstInt32 setTotalSampleToProcess(VstInt32 value) { return value; }
    virtual VstInt32 getNextShellPlugin(char*) { return 0; }
    virtual bool setPanLaw(VstInt32, float) { return false; }

    // Set-up of the record ----------------------------------------------------
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }

    // Version-2 host callbacks ------------------------------------------------
    virtual bool canHostDo(char* text);
    /** The host's time information with at least the fields of filter valid, or null. */
    virtual VstTimeInfo* getTimeInfo(VstInt32 filter);
    virtual VstInt32 getCurrentProcessLevel();
    virtual VstInt32 getAutomationState();
    /** Hands events to the host (audioMasterProcessEvents); true when it took them. */
    virtual bool sendVstEventsToHost(VstEvents* events);
    /** Asks the host; keeps and answers the last known value when the host has none. */
    virtual float updateSampleRate();
    virtual VstInt32 updateBlockSize();
    virtual VstInt32 getInputLatency();
    virtual VstInt32 getOutputLatency();
    /** Tells the host that channel counts, delay or flags changed. */
    virtual bool ioChanged();
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
    virtual bool needIdle();
    virtual void wantEvents(VstInt32 filter = 1);
    /** text gets at most kVstMaxVendorStrLen / kVstMaxProductStrLen bytes, always terminated. */
    virtual bool getHostVendorString(char* text);
    virtual bool getHostProductString(char* text);
    virtual VstInt32 getHostVendorVersion();
    virtual VstIntPtr hostVendorSpecific(VstInt32 arg1, VstIntPtr arg2, void* ptrArg,
                                         float floatArg);
    virtual VstInt32 getHostLanguage();
    virtual void* getDirectory();
    virtual bool updateDisplay();
    /** Brackets a user's gesture on a parameter for the host's automation. */
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);

private:
    bool hostString(VstInt32 opcode, char* text, int capacity);
};

} // namespace Tessera
