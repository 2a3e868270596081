#include "studio/RecordDeviceType.h"

namespace sonaro
{

// JUCE's ALSA type over PCM devices lists ALSA's "default" first and opens it by
// default; with the sound server's ALSA plug-in (libasound2-plugins) that device is the
// desktop's default source and sink through PulseAudio or PipeWire, apart from the
// engine's own device.
std::unique_ptr<juce::AudioIODeviceType> createRecordDeviceType()
{
    return std::unique_ptr<juce::AudioIODeviceType>(
        juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
}

} // namespace sonaro
