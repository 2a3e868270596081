/*
 * Tests the choice of the default name directly, and the rest of the type through real libraries.
 * Each of those tests copies a library into a fresh temporary folder, scans it, creates a device
 * by its listed name and deletes the folder at the end. They show that a load failure surfaces in
 * open, not in the scan or in createDevice.
 */
#include "engine/MyASIOAudioIODeviceType.h"

#include "engine/testing/TestEngineDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using sonaro::MyASIOAudioIODeviceType;

TEST(MyASIOAudioIODeviceType, DefaultIsTheLastDozeruDriverElseTheFirst)
{
    // The last case holds two fragments of the name: neither entry contains all of it, so the
    // first entry is the default.
    const struct
    {
        juce::StringArray names;
        int expected;
    } cases[] = {
        {{"ASIO4ALL", "Sonaro DOZERU", "Other"}, 1},
        {{"dozeru A", "x", "Dozeru B", "y"}, 2}, // the last, ignoring case
        {{"ASIO4ALL", "Other"}, 0},
        {{}, 0},
        {{"DOZER", "OZERU"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyASIOAudioIODeviceType::defaultIndex(c.names), c.expected) << c.names.joinIntoString(",");
}

// Copies the library under the file name the type looks for, whatever its own name is. An empty
// File leaves the folder empty, which stands for a missing library. The caller deletes the folder.
juce::File folderWith(const juce::File& library)
{
    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("sao-" + juce::Uuid().toString(), "");
    folder.createDirectory();
    if (library != juce::File())
        library.copyFileTo(folder.getChildFile(MyASIOAudioIODeviceType::libraryName));
    return folder;
}

TEST(MyASIOAudioIODeviceType, ListsTheDriverOfTheProgramFolder)
{
    const auto folder = folderWith(juce::File(SONARO_TEST_DRIVER));
    MyASIOAudioIODeviceType type(folder, sonaro::engine_test::testDriverClassId);
    EXPECT_EQ(type.getTypeName(), "SAO");
    type.scanForDevices();
    EXPECT_EQ(type.getDeviceNames(), juce::StringArray("Test DOZERU"));
    EXPECT_EQ(type.getDefaultDeviceIndex(false), 0);

    // createDevice hands over a raw pointer, so the unique_ptr takes ownership at once.
    std::unique_ptr<juce::AudioIODevice> device(type.createDevice("Test DOZERU", {}));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getTypeName(), "SAO");
    EXPECT_EQ(device->getAvailableBufferSizes(), juce::Array<int>(sonaro::engine_test::testDriverBufferSize));
    // The device asks for 48000 and 96000, and the test driver accepts only the first.
    EXPECT_EQ(device->getAvailableSampleRates(), juce::Array<double>(48000.0));
    EXPECT_EQ(device->getInputChannelNames(), juce::StringArray("Test In 1", "Test In 2"));
    EXPECT_EQ(type.getIndexOfDevice(device.get(), false), 0);
    EXPECT_EQ(type.createDevice("Other", {}), nullptr);
    folder.deleteRecursively();
}

TEST(MyASIOAudioIODeviceType, MissingOrWrongLibraryFailsTheOpenWithItsReason)
{
    const struct
    {
        juce::File library;
        sonaro::EngineDriverAbi::Guid classId;
        // A fragment of the message is enough, because open returns the reason behind a fixed
        // prefix. In the third case the library is the test driver, but it is asked for another
        // class.
        const char* reason;
    } cases[] = {
        {{}, sonaro::engine_test::testDriverClassId, "rirUdizo.so"},
        {juce::File(SONARO_NO_ENTRY_LIBRARY), sonaro::engine_test::testDriverClassId, "DllGetClassObject"},
        {juce::File(SONARO_TEST_DRIVER), MyASIOAudioIODeviceType::buildClassId(), "no driver of this class"},
    };
    for (const auto& c : cases)
    {
        const auto folder = folderWith(c.library);
        MyASIOAudioIODeviceType type(folder, c.classId);
        type.scanForDevices();
        // The fallback name appears in all three cases, so the list still has an entry to open.
        EXPECT_EQ(type.getDeviceNames(), juce::StringArray("DOZERU")) << c.reason;
        std::unique_ptr<juce::AudioIODevice> device(type.createDevice("DOZERU", {}));
        ASSERT_NE(device, nullptr);
        // The masks of 3 select channels 0 and 1 in each direction.
        const auto error = device->open(3, 3, 48000.0, 240);
        EXPECT_TRUE(error.contains(c.reason)) << error;
        EXPECT_FALSE(device->isOpen());
        folder.deleteRecursively();
    }
}
// The engine driver of this build, in a program folder, with a registry store
// that holds no configuration (the test environment's config folder is empty).
TEST(MyASIOAudioIODeviceType, EngineDriverWithoutConfigurationRefusesToOpen)
{
    const auto folder = folderWith(juce::File(SONARO_ENGINE_DRIVER));
    MyASIOAudioIODeviceType type(folder, MyASIOAudioIODeviceType::buildClassId());
    type.scanForDevices();
    // This name is not the fallback "DOZERU", so the driver was loaded and answered: it can be
    // listed without a configuration and refuses only when opened.
    ASSERT_EQ(type.getDeviceNames(), juce::StringArray("Sonaro DOZERU"));
    std::unique_ptr<juce::AudioIODevice> device(type.createDevice("Sonaro DOZERU", {}));
    ASSERT_NE(device, nullptr);
    const auto error = device->open(3, 3, 48000.0, 240);
    EXPECT_TRUE(error.contains("no configuration")) << error;
    EXPECT_FALSE(device->isOpen());
    folder.deleteRecursively();
}
} // namespace
