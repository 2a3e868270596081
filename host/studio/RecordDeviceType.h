#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace sonaro
{

/** The one device type the studio's device managers use: the platform's way to the
    desktop's default input and output (on Linux JUCE's ALSA type, whose "default"
    device the sound server's ALSA plug-in serves). */
std::unique_ptr<juce::AudioIODeviceType> createRecordDeviceType();

} // namespace sonaro
