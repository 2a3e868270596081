/*
 * Connects JUCE's device manager with the engine through one registered callback. Blocks with two
 * inputs and two outputs go through the mixer, with the first engine callback as its effect stage;
 * other layouts go straight to the engine callbacks, whose outputs are summed. Opening the engine
 * device starts the virtual card's link before the audio device, and closing takes them down in
 * reverse. The audio-callback lock guards the list of engine callbacks, which the message thread
 * changes and the audio thread reads.
 */
#include "engine/MyAudioManager.h"

#include "engine/MyASIOAudioIODeviceType.h"

namespace sonaro
{

/** The effect stage: the first engine callback, with the voice as its two
    inputs and the processed voice as its two outputs. */
class MyAudioManager::FirstCallbackEffects final : public MixerEffects
{
public:
    juce::AudioIODeviceCallback* callback = nullptr; // under the audio-callback lock

    void process(const float* const* inputs, float* const* outputs, int n) override
    {
        // The pointer is not tested here: MixerCallback sets it for each block and passes this
        // stage to the mixer only when the list has an entry.
        callback->audioDeviceIOCallbackWithContext(inputs, 2, outputs, 2, n, {});
    }
};

/** The manager's one callback with JUCE's manager, called under its
    audio-callback lock. */
class MyAudioManager::MixerCallback final : public juce::AudioIODeviceCallback
{
public:
    explicit MixerCallback(MyAudioManager& m) : manager(m) {}

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                          int numOutputs, int n,
                                          const juce::AudioIODeviceCallbackContext& context) override
    {
        auto& callbacks = manager.engineCallbacks;
        if (numInputs == 2 && numOutputs == 2)
        {
            // Read afresh for every block, since callbacks may come and go between blocks. In this
            // layout only the first one takes part.
            manager.effects->callback = callbacks.isEmpty() ? nullptr : callbacks.getFirst();
            const float* const in[2] = {inputs[0], inputs[1]};
            float* const out[2] = {outputs[0], outputs[1]};
            manager.engineMixer.process(in, out, n, callbacks.isEmpty() ? nullptr : manager.effects.get());
            return;
        }
        // Other channel counts: as JUCE's manager renders its callbacks.
        if (callbacks.isEmpty())
        {
            for (int c = 0; c < numOutputs; ++c)
                juce::FloatVectorOperations::clear(outputs[c], n);
            return;
        }
        // The first callback writes straight into the outputs; the others render into scratch and
        // are added on top.
        callbacks.getFirst()->audioDeviceIOCallbackWithContext(inputs, numInputs, outputs, numOutputs, n, context);
        // A block larger than scratch skips the further callbacks, as writing it would run past
        // the buffer and resizing would allocate on the audio thread.
        if (callbacks.size() > 1 && scratch.getNumChannels() >= numOutputs && scratch.getNumSamples() >= n)
        {
            float* const* temp = scratch.getArrayOfWritePointers();
            for (int i = 1; i < callbacks.size(); ++i)
            {
                callbacks.getUnchecked(i)->audioDeviceIOCallbackWithContext(inputs, numInputs, temp, numOutputs,
                                                                           n, context);
                for (int c = 0; c < numOutputs; ++c)
                    juce::FloatVectorOperations::add(outputs[c], temp[c], n);
            }
        }
    }

    void audioDeviceAboutToStart(juce::AudioIODevice* device) override
    {
        // The lower limits give at least two channels of one sample, even if the device reports
        // nothing active.
        scratch.setSize(juce::jmax(2, device->getActiveOutputChannels().countNumberOfSetBits()),
                        juce::jmax(1, device->getCurrentBufferSizeSamples()));
        manager.engineMixer.prepare(device->getCurrentSampleRate());
        for (auto* callback : manager.engineCallbacks)
            callback->audioDeviceAboutToStart(device);
        // Set last, when the mixer and every callback are prepared; audioDeviceStopped clears it
        // before telling the callbacks.
        manager.engineRunning = true;
    }

    void audioDeviceStopped() override
    {
        manager.engineRunning = false;
        for (auto* callback : manager.engineCallbacks)
            callback->audioDeviceStopped();
    }

    void audioDeviceError(const juce::String& message) override
    {
        for (auto* callback : manager.engineCallbacks)
            callback->audioDeviceError(message);
    }

private:
    MyAudioManager& manager;
    juce::AudioBuffer<float> scratch;
};

MyAudioManager::MyAudioManager(juce::File folder)
    : MyAudioManager(std::move(folder), VirtualCardDriver::create(), MyASIOAudioIODeviceType::buildClassId())
{
}

MyAudioManager::MyAudioManager(juce::File folder, std::unique_ptr<VirtualCardDriver> card,
                               EngineDriverAbi::Guid classId)
    : programFolder(std::move(folder)), driverClassId(classId), vad(std::move(card)), engineMixer(vad),
      effects(std::make_unique<FirstCallbackEffects>()), mixerCallback(std::make_unique<MixerCallback>(*this))
{
    expectMessageThread();
    // Registered once for the manager's whole life, so opening and closing devices needs no
    // further registration.
    addAudioCallback(mixerCallback.get());
}

MyAudioManager::~MyAudioManager()
{
    // Closing comes first, while mixerCallback is still registered, so that the engine callbacks
    // still hear that the device stopped.
    closeEngineDevice();
    removeAudioCallback(mixerCallback.get());
}

// Only counts and, in debug builds, asserts; the caller carries on either way. A missing message
// manager counts as the wrong thread too.
void MyAudioManager::expectMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return;
    ++offMessageThread;
    jassertfalse;
}

void MyAudioManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    // JUCE's array takes ownership. Adding this type alone keeps the platform's own devices out of
    // the list.
    types.add(new MyASIOAudioIODeviceType(programFolder, driverClassId));
}

void MyAudioManager::addEngineCallback(juce::AudioIODeviceCallback* callback)
{
    expectMessageThread();
    if (callback == nullptr)
        return;
    {
        // The lock is released again before the callback is prepared, so a slow preparation does
        // not hold up the audio. Nothing guards the gap between the two locks against a second
        // addition, which is why additions must stay on one thread.
        const juce::ScopedLock sl(getAudioCallbackLock());
        if (engineCallbacks.contains(callback))
            return;
    }
    // A running device sends no new start message, so the callback gets it here, before its first
    // block.
    if (auto* device = getCurrentAudioDevice(); device != nullptr && device->isPlaying())
        callback->audioDeviceAboutToStart(device);
    const juce::ScopedLock sl(getAudioCallbackLock());
    engineCallbacks.add(callback);
}

void MyAudioManager::removeEngineCallback(juce::AudioIODeviceCallback* callback)
{
    expectMessageThread();
    bool removed = false;
    {
        const juce::ScopedLock sl(getAudioCallbackLock());
        removed = engineCallbacks.contains(callback);
        engineCallbacks.removeFirstMatchingValue(callback);
    }
    // Once the entry is gone under the lock, no further block can reach the callback, so it may be
    // told outside the lock. A null or unknown callback leaves removed false and is not touched.
    if (removed && getCurrentAudioDevice() != nullptr)
        callback->audioDeviceStopped();
}

juce::String MyAudioManager::openEngineDevice(int inputChannels, int outputChannels)
{
    // The result speaks for the audio device alone, and the link stays up even if that fails to
    // open, until closeEngineDevice.
    startLink();
    return openDevice(inputChannels, outputChannels);
}

void MyAudioManager::closeEngineDevice()
{
    // The device goes first, so the mixer gets no more blocks when the card's driver closes.
    closeDevice();
    stopLink();
}

void MyAudioManager::startLink()
{
    // The link thread uses the driver until it has ended: stop it first.
    vad.stop();
    vad.closeDriver();
    // The rate is set between closing and opening, so the driver opens with the current one.
    vad.setRate(getSampleRate());
    vad.openDriver();
    vad.startThread();
}

void MyAudioManager::stopLink()
{
    vad.stop();
    vad.closeDriver();
}

juce::String MyAudioManager::openDevice(int inputChannels, int outputChannels)
{
    expectMessageThread();
    const int rate = getSampleRate();
    AudioDeviceSetup preferred;
    preferred.sampleRate = rate;
    const juce::String error = initialise(inputChannels, outputChannels, nullptr, true, {}, &preferred);
    if (error.isNotEmpty())
        return error;
    auto* device = getCurrentAudioDevice();
    if (device == nullptr)
        return "no engine device";
    // The driver may keep its own rate: if 96000 is asked for and it stays at 48000, the caller
    // gets "----" while the device remains open. Rounding lets 47999.9996 pass as 48000.
    return juce::roundToInt(device->getCurrentSampleRate()) != rate ? juce::String("----") : juce::String();
}

void MyAudioManager::closeDevice()
{
    expectMessageThread();
    closeAudioDevice();
}

} // namespace sonaro
