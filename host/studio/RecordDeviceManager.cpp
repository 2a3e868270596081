/*
 * Opens the default sound device at a preferred 44100 Hz and offers JUCE's device manager the
 * studio's device type alone.
 */
#include "studio/RecordDeviceManager.h"

#include "studio/RecordDeviceType.h"

namespace sonaro
{

bool RecordDeviceManager::openDefault(int inputChannels, int outputChannels, int bufferSize)
{
    AudioDeviceSetup setup;
    setup.sampleRate = 44100.0;
    setup.bufferSize = bufferSize;
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    const auto error = initialise(inputChannels, outputChannels, nullptr, true, {}, &setup);
    // No error text does not prove that a device is open, so both are checked, and a failed
    // attempt leaves nothing open.
    if (error.isNotEmpty() || getCurrentAudioDevice() == nullptr)
    {
        closeAudioDevice();
        return false;
    }
    return true;
}

void RecordDeviceManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    types.add(createRecordDeviceType().release());
}

} // namespace sonaro
