/*
 * Offers the driver library in the program folder to JUCE as a type with one device. A scan loads
 * the library just long enough to read the driver's name, and each created device loads it again
 * for itself. createDevice returns null until a scan has filled the list.
 */
#include "engine/MyASIOAudioIODeviceType.h"

#include "engine/MyASIOAudioIODevice.h"
#include "platform/EngineDriverLibrary.h"

#ifndef SONARO_ENGINE_DRIVER_CLASS_ID
#error "SONARO_ENGINE_DRIVER_CLASS_ID (the engine driver's class identifier) is a setting of the build"
#endif

namespace sonaro
{

MyASIOAudioIODeviceType::MyASIOAudioIODeviceType(juce::File programFolder, EngineDriverAbi::Guid id)
    : juce::AudioIODeviceType("SAO"), libraryFile(programFolder.getChildFile(libraryName)), classId(id)
{
}

EngineDriverAbi::Guid MyASIOAudioIODeviceType::buildClassId()
{
    // Parsing at compile time makes a malformed identifier stop the build instead of failing at
    // the first load.
    constexpr auto id = EngineDriverAbi::parseGuid(SONARO_ENGINE_DRIVER_CLASS_ID);
    static_assert(id.has_value(), "SONARO_ENGINE_DRIVER_CLASS_ID must be a GUID in braces");
    return *id;
}

int MyASIOAudioIODeviceType::defaultIndex(const juce::StringArray& list)
{
    // Counts down so that the last match wins; an empty list never enters the loop and also gives
    // 0.
    for (int i = list.size(); --i >= 0;)
        if (list[i].containsIgnoreCase("DOZERU"))
            return i;
    return 0;
}

void MyASIOAudioIODeviceType::scanForDevices()
{
    scanned = true;
    names.clear();
    EngineDriverLibrary::Failure failure {};
    std::string error;
    // The reason for a failure is dropped here, as the device meets it again in its own load and
    // reports it on open.
    if (auto library = EngineDriverLibrary::load(libraryFile.getFullPathName().toStdString(), classId, failure, error))
    {
        char name[32] {};
        library->driver().getDriverName(name);
        name[31] = '\0';
        names.add(juce::String(name).isNotEmpty() ? juce::String(name) : juce::String("DOZERU"));
    }
    else
    {
        names.add("DOZERU");
    }
}

juce::StringArray MyASIOAudioIODeviceType::getDeviceNames(bool) const
{
    return names;
}

int MyASIOAudioIODeviceType::getDefaultDeviceIndex(bool) const
{
    return defaultIndex(names);
}

int MyASIOAudioIODeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool) const
{
    // Gives -1 for no device and for a name that is not in the list.
    return device != nullptr ? names.indexOf(device->getName()) : -1;
}

juce::AudioIODevice* MyASIOAudioIODeviceType::createDevice(const juce::String& outputDeviceName,
                                                           const juce::String& inputDeviceName)
{
    // The output name wins over the input name. The caller owns the device, which is returned even
    // if its driver could not be loaded.
    const juce::String name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    if (!scanned || !names.contains(name))
        return nullptr;
    return new MyASIOAudioIODevice(name, libraryFile.getFullPathName(), classId);
}

} // namespace sonaro
