#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace sonaro
{

/** A JUCE device manager whose only device type is the studio's
    (createRecordDeviceType). Message thread. */
class RecordDeviceManager : public juce::AudioDeviceManager
{
public:
    /** Opens the default device with these channel counts, no saved state, at 44100 Hz
        with blocks of `bufferSize` samples when the device allows (0: its own size).
        True when a device is open afterwards. */
    bool openDefault(int inputChannels, int outputChannels, int bufferSize = 0);

    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};

} // namespace sonaro
