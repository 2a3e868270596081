#pragma once

#include "engine/EngineMixer.h"
#include "engine/VAD.h"
#include "platform/EngineDriver.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

namespace sonaro
{

/** The engine's device manager: JUCE's AudioDeviceManager with the engine's
    device type "SAO" as its only type, the link to the virtual sound card
    (VAD) and the mixer. With two inputs and two outputs every block goes
    through the mixer (microphone, levels, the first engine callback as the
    effects, music, monitor, listen-only audio, stereo mix, the virtual
    microphone); with other channel counts the engine callbacks render as
    JUCE's manager would render them.

    Setters only store a word that the next block reads (message thread).
    Every call on JUCE's device manager (opening and closing the device, adding
    and removing callbacks, and JUCE's own calls) belongs to the message thread;
    the link may be started and stopped on another thread, one step at a time
    with the device's open and close. */
class MyAudioManager : public juce::AudioDeviceManager
{
public:
    /** The engine driver in programFolder, the platform's virtual card. */
    explicit MyAudioManager(juce::File programFolder);
    /** With the given virtual card and driver class (tests). */
    MyAudioManager(juce::File programFolder, std::unique_ptr<VirtualCardDriver> card,
                   EngineDriverAbi::Guid driverClassId);
    ~MyAudioManager() override;

    void setMusicVolume(int v) { engineMixer.setMusicVolume(v); }
    void setMicVolume(int v) { engineMixer.setMicVolume(v); }
    void setNotMixVolume(int v) { engineMixer.setNotMixVolume(v); }
    void setMonitorVolume(int v) { engineMixer.setMonitorVolume(v); }
    void setRecordVolume(int v) { engineMixer.setRecordVolume(v); }
    void setMicGain(int gain) { engineMixer.setMicGain(gain); }
    void setMicChannelCopy(int copy) { engineMixer.setMicChannelCopy(copy); }
    void setMonitor(bool on) { engineMixer.setMonitor(on); }
    void setStereoMix(bool on) { engineMixer.setStereoMix(on); }
    void setVocalCut(bool on) { vad.treatments().setVocalCut(on); }
    void setDodge(bool on) { vad.treatments().setDodge(on); }
    /** The engine rate; used at the next open. */
    void setSampleRate(int rate) { sampleRate.store(rate, std::memory_order_relaxed); }
    int getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    double getMicPeakLeft() const { return engineMixer.getMicPeakLeft(); }
    double getMicPeakRight() const { return engineMixer.getMicPeakRight(); }
    /** Samples the effects or the mix handed on that were not finite numbers (made
        silent) since the last call. */
    long long takeNonFiniteCount() { return engineMixer.takeNonFiniteCount(); }
    /** Whether the engine device runs (between its callback's start and stop): what
        the page's meter asks, from the message thread, while the engine thread opens
        and closes the device. */
    bool isEngineRunning() const { return engineRunning.load(); }

    /** Registers a callback of the engine's blocks: the first one (the rack's
        processor player) is the effect stage. As with JUCE's manager, a
        running device prepares it first. */
    void addEngineCallback(juce::AudioIODeviceCallback* callback);
    void removeEngineCallback(juce::AudioIODeviceCallback* callback);

    /** Restarts the link at the engine rate and opens the default device with
        the engine rate (startLink, then openDevice). The error text, "----" when
        the device runs at another rate, empty on success. Message thread. */
    juce::String openEngineDevice(int inputChannels, int outputChannels);
    /** Closes the device, then the link (closeDevice, then stopLink). Message thread. */
    void closeEngineDevice();

    /** Restarts the link at the engine rate; before the device opens. Any one thread. */
    void startLink();
    /** Stops the link and closes its driver; after the device has closed. Any one thread. */
    void stopLink();
    /** Opens the default device with the engine rate: as openEngineDevice, without
        the link. Message thread. */
    juce::String openDevice(int inputChannels, int outputChannels);
    /** Closes the device. Message thread. */
    void closeDevice();

    /** Calls of the device manager made on another thread than the message thread
        since the manager was made: a fault, which debug builds also assert. */
    int callsOffMessageThread() const { return offMessageThread.load(); }

    VAD& link() { return vad; }
    EngineMixer& mixer() { return engineMixer; }

protected:
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override;

private:
    class MixerCallback;
    class FirstCallbackEffects;

    /** Counts (and asserts) a device-manager call off the message thread. */
    void expectMessageThread();

    juce::File programFolder;
    EngineDriverAbi::Guid driverClassId;
    std::atomic<int> sampleRate {48000};
    std::atomic<bool> engineRunning {false}; // set by the device's start and stop
    std::atomic<int> offMessageThread {0};
    VAD vad;
    EngineMixer engineMixer;
    std::unique_ptr<FirstCallbackEffects> effects;
    std::unique_ptr<MixerCallback> mixerCallback;
    juce::Array<juce::AudioIODeviceCallback*> engineCallbacks; // under the audio-callback lock
};

} // namespace sonaro
