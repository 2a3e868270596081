#pragma once

#include "platform/EngineDriver.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace sonaro
{

/** The engine's only device type, "SAO": the engine driver in the program
    folder ("rirUdizo.so"). Its list holds the driver's name (or "DOZERU"
    when the library cannot be asked, so that opening it reports why); the
    default is the last name that contains "DOZERU", ignoring case, else the
    first. */
class MyASIOAudioIODeviceType final : public juce::AudioIODeviceType
{
public:
    static constexpr const char* libraryName = "rirUdizo.so";

    /** programFolder: where the driver library lies; classId: the driver's
        class identifier (a setting of the build). */
    MyASIOAudioIODeviceType(juce::File programFolder, EngineDriverAbi::Guid classId);

    /** The default among names: the last containing "DOZERU" (any case), else 0. */
    static int defaultIndex(const juce::StringArray& names);
    /** The class identifier this build's driver has. */
    static EngineDriverAbi::Guid buildClassId();

    void scanForDevices() override;
    juce::StringArray getDeviceNames(bool wantInputNames = false) const override;
    int getDefaultDeviceIndex(bool forInput) const override;
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice(const juce::String& outputDeviceName,
                                      const juce::String& inputDeviceName) override;

private:
    juce::File libraryFile;
    EngineDriverAbi::Guid classId;
    juce::StringArray names;
    bool scanned = false;
};

} // namespace sonaro
