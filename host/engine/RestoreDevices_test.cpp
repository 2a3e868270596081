#include "engine/RestoreDevices.h"

#include "engine/EndpointSwitch.h"
#include "engine/testing/EndpointMachine.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sonaro;
using sonaro::testing::addMachine;
using sonaro::testing::stateOf;

namespace
{
class RestoreDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addMachine(endpoints);
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }

    void write(const std::string& bytes)
    {
        std::ofstream out(file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string fileBytes() const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        return bytes.toString().toStdString();
    }

    MemoryEndpoints endpoints;
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("restore-devices-" + juce::Uuid().toString(), "");
    juce::File file = folder.getChildFile("restore-devices.xml");
};

// The layout, line by line: declaration, root, two-space and four-space
// indents, a line feed before each element line and none at the end.
const std::string machineSnapshot =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
    "<Devices>\n"
    "  <EnableDevices>\n"
    "    <Device>speakers</Device>\n"
    "    <Device>hdmi</Device>\n"
    "    <Device>mic</Device>\n"
    "    <Device>usb-mic</Device>\n"
    "  </EnableDevices>\n"
    "  <DefaultDevices>\n"
    "    <DefaultPlayMultimedia>speakers</DefaultPlayMultimedia>\n"
    "    <DefaultPlayCommunications>speakers</DefaultPlayCommunications>\n"
    "    <DefaultRecordMultimedia>mic</DefaultRecordMultimedia>\n"
    "    <DefaultRecordCommunications>mic</DefaultRecordCommunications>\n"
    "  </DefaultDevices>\n"
    "</Devices>";
} // namespace

TEST_F(RestoreDevicesTest, SnapshotIsWrittenByteForByteOnceOnly)
{
    EXPECT_TRUE(RestoreDevices::writeSnapshot(endpoints, file));
    EXPECT_EQ(fileBytes(), machineSnapshot);

    endpoints.setEnabled("hdmi", false);
    EXPECT_FALSE(RestoreDevices::writeSnapshot(endpoints, file));
    EXPECT_EQ(fileBytes(), machineSnapshot);
}

TEST_F(RestoreDevicesTest, SnapshotLeavesOutNamelessEndpointsAndEmptyRolesStayEmpty)
{
    MemoryEndpoints machine;
    machine.add(EndpointFlow::recording, "mic", "Mic");
    machine.add(EndpointFlow::playback, "nameless", "");
    machine.setDefault("mic", EndpointRole::communications);
    EXPECT_EQ(RestoreDevices::snapshotText(machine),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Devices>\n  <EnableDevices>\n"
              "    <Device>mic</Device>\n  </EnableDevices>\n  <DefaultDevices>\n"
              "    <DefaultPlayMultimedia></DefaultPlayMultimedia>\n"
              "    <DefaultPlayCommunications></DefaultPlayCommunications>\n"
              "    <DefaultRecordMultimedia></DefaultRecordMultimedia>\n"
              "    <DefaultRecordCommunications>mic</DefaultRecordCommunications>\n"
              "  </DefaultDevices>\n</Devices>");
}

TEST_F(RestoreDevicesTest, IdsThatXmlWouldReadAsMarkupAreEscapedAndReadBack)
{
    MemoryEndpoints machine;
    const std::string odd = "a</Device><Device>b&c";
    machine.add(EndpointFlow::playback, odd, "Odd");
    machine.setDefault(odd, EndpointRole::multimedia);
    EXPECT_TRUE(RestoreDevices::writeSnapshot(machine, file));
    machine.setEnabled(odd, false);
    machine.changes = 0;
    EXPECT_EQ(RestoreDevices::emergencyRestore(machine, file), RestoreDevices::restored);
    EXPECT_TRUE(machine.find(odd)->active);
    EXPECT_EQ(machine.changes, 1);
}

TEST_F(RestoreDevicesTest, EmergencyRestoreAfterAKilledEngineGivesTheSnapshotsMachineBack)
{
    const auto before = stateOf(endpoints);
    ASSERT_TRUE(RestoreDevices::writeSnapshot(endpoints, file));

    // Start's steps, then the program dies: the hidden list is lost.
    juce::File iniFolder = folder.getChildFile("setting");
    iniFolder.createDirectory();
    EndpointSwitch change(endpoints,
                          SettingsFile(iniFolder.getChildFile("set.ini").getFullPathName()));
    change.hideVirtualCard();
    change.saveDefaults();
    change.showVirtualCard();
    change.takeOver();
    ASSERT_NE(stateOf(endpoints), before);

    EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), RestoreDevices::restored);
    // The virtual card stays on until the program hides it again.
    auto expected = before;
    expected["card"] = expected["listen"] = expected["card-mic"] = "on";
    EXPECT_EQ(stateOf(endpoints), expected);
    EXPECT_EQ(RestoreDevices::message(RestoreDevices::restored),
              juce::String::fromUTF8("恢复完成"));
}

TEST_F(RestoreDevicesTest, BadSnapshotsAnswerTheirResultAndChangeNothing)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    std::string huge = declaration + "<Devices>\n  <EnableDevices>\n";
    while (huge.size() <= std::size_t(RestoreDevices::maxFileBytes))
        huge += "    <Device>mic</Device>\n";
    huge += "  </EnableDevices>\n</Devices>";

    struct Case
    {
        const char* what;
        std::optional<std::string> bytes; // nothing: no file
        RestoreDevices::Result result;
    };
    const Case cases[] = {
        {"missing", std::nullopt, RestoreDevices::noFile},
        {"empty", "", RestoreDevices::noRoot},
        {"not XML", "speakers\nmic\n", RestoreDevices::noRoot},
        {"declaration only", declaration, RestoreDevices::noRoot},
        {"unclosed", declaration + "<Devices><EnableDevices><Device>hdmi</Device>",
         RestoreDevices::noRoot},
        {"malformed UTF-8",
         declaration + "<Devices><EnableDevices><Device>\xC3</Device></EnableDevices></Devices>",
         RestoreDevices::noRoot},
        {"entity expansion",
         declaration +
             "<!DOCTYPE d [<!ENTITY a \"hdmi\">]><Devices><EnableDevices><Device>&a;</Device>"
             "</EnableDevices><DefaultDevices/></Devices>",
         RestoreDevices::noRoot},
        {"huge", huge, RestoreDevices::noRoot},
        {"root without children", declaration + "<Devices>\n</Devices>",
         RestoreDevices::noEnableDevices},
        {"no EnableDevices",
         declaration +
             "<Devices><DefaultDevices><DefaultPlayMultimedia>hdmi</DefaultPlayMultimedia>"
             "</DefaultDevices></Devices>",
         RestoreDevices::noEnableDevices},
        {"unknown and hostile ids",
         declaration +
             "<Devices><EnableDevices><Device>no-such</Device><Device>&lt;script&gt;</Device>"
             "<Device>../../etc/passwd</Device><Device>mic; rm -rf /</Device><Device></Device>"
             "</EnableDevices><DefaultDevices><DefaultPlayMultimedia>no-such"
             "</DefaultPlayMultimedia><DefaultRecordCommunications>$(reboot)"
             "</DefaultRecordCommunications></DefaultDevices></Devices>",
         RestoreDevices::restored},
        {"over-long id cut to a known one",
         declaration + "<Devices><EnableDevices><Device>" + std::string(600, 'a') +
             "</Device></EnableDevices><DefaultDevices/></Devices>",
         RestoreDevices::restored},
    };
    const std::string id512(512, 'a');
    endpoints.add(EndpointFlow::playback, id512, "Long", false);
    endpoints.changes = 0;
    const auto before = stateOf(endpoints);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        file.deleteFile();
        if (c.bytes)
            write(*c.bytes);
        EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), c.result);
        EXPECT_EQ(stateOf(endpoints), before);
        EXPECT_EQ(endpoints.changes, 0);
    }
    EXPECT_EQ(RestoreDevices::message(RestoreDevices::noFile),
              juce::String::fromUTF8("恢复失败:没有找到恢复文件"));
    for (const auto result : {RestoreDevices::noRoot, RestoreDevices::noEnableDevices,
                              RestoreDevices::noDefaultDevices})
        EXPECT_EQ(RestoreDevices::message(result),
                  juce::String::fromUTF8("恢复失败:解析恢复文件失败"));
}

TEST_F(RestoreDevicesTest, WithoutDefaultDevicesTheEndpointsComeBackButNotTheDefaults)
{
    endpoints.setEnabled("speakers", false);
    endpoints.setDefault("card", EndpointRole::multimedia);
    endpoints.changes = 0;
    write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Devices>\n  <EnableDevices>\n"
          "    <Device>speakers</Device>\n  </EnableDevices>\n</Devices>");
    EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), RestoreDevices::noDefaultDevices);
    EXPECT_TRUE(endpoints.find("speakers")->active);
    EXPECT_EQ(endpoints.defaultEndpoint(EndpointFlow::playback, EndpointRole::multimedia), "card");
    EXPECT_EQ(endpoints.changes, 1);
}
