#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <functional>

namespace Tessera
{

/**
 * What our host answers a plug-in through the VST 2 host callback: interface
 * version 2400, sample rate, block size, time information (tempo 120 in 4/4,
 * transport playing, the sample position advanced by the renderer), pins
 * connected up to the effect's channel counts, its names, and counts of the
 * automation requests.
 *
 * One object serves one effect; the effect record's resvd1 field (reserved
 * for the host) leads back to it. During the entry call the record does not
 * exist yet, so the object being loaded is found through the loading thread.
 */
class VstHostCallback
{
public:
    VstHostCallback(double sampleRate, int blockSize);
    ~VstHostCallback();
    VstHostCallback(const VstHostCallback&) = delete;
    VstHostCallback& operator=(const VstHostCallback&) = delete;

    /** The function handed to the plug-in's entry. */
    static VstIntPtr VSTCALLBACK entry(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt);

    /** Makes this object answer for calls on this thread until attach (the entry call). */
    void beginLoading();
    /** Makes this object answer for calls on the effect's record. */
    void attach(AEffect* effect);

    VstIntPtr handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float opt);

    /** Moves the transport on after a processed block. */
    void advance(int frames) { samplePosition += frames; }
    double position() const { return samplePosition; }

    double sampleRate;
    int blockSize;
    bool processing = false; // inside a process call: the process level is real time
    int automations = 0;     // audioMasterAutomate calls seen
    int lastAutomatedIndex = -1;
    float lastAutomatedValue = 0.0f;
    /** Told of every automation request, edit begin (+1) and end (-1) when set. */
    std::function<void(int index, float value)> onAutomate;
    std::function<void(int index, int edge)> onEdit;

private:
    double samplePosition = 0.0;
    VstTimeInfo time{};
};

} // namespace Tessera
