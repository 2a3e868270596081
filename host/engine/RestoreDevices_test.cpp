/*
 * Runs the snapshot and the emergency restore against endpoints held in memory and a real file in
 * a temporary folder. Most tests put the machine into a known state, write a snapshot through
 * RestoreDevices or as raw text, change the machine, and then compare the result code, the file's
 * bytes and the endpoints' state. The machine's change counter, set back to zero after the setup,
 * shows that a restore touched no more than it had to. A wrapper that refuses chosen endpoints
 * stands in for a system that does not do what it is asked.
 */
#include "engine/RestoreDevices.h"

#include "engine/EndpointSwitch.h"
#include "engine/testing/EndpointMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace sonaro;
using sonaro::testing::addMachine;
using sonaro::testing::stateOf;

namespace
{
class RestoreDevicesTest : public ::testing::Test
{
protected:
    // The folder has to exist before a test writes: an output stream creates a missing file but
    // not a missing directory.
    void SetUp() override
    {
        addMachine(endpoints);
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }

    // Binary mode keeps line feeds as they are on platforms that would translate them, and
    // truncation leaves no tail of a longer earlier file. The stream closes at the end of the
    // function, so the bytes are on file before the code under test opens it.
    void write(const std::string& bytes)
    {
        std::ofstream out(file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A file that cannot be loaded leaves the block empty, so a missing snapshot compares as an
    // empty string.
    std::string fileBytes() const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        return bytes.toString().toStdString();
    }

    MemoryEndpoints endpoints;
    // getNonexistentChildFile picks a free name without creating anything; the Uuid in it keeps
    // test processes that run side by side apart.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("restore-devices-" + juce::Uuid().toString(), "");
    // Declared after folder because members are initialised in the order of declaration and this
    // one is derived from folder.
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

    // With hdmi off, a fresh snapshot would lack its Device line. Unchanged bytes therefore prove
    // that the second call left the file alone, not that it wrote the same text again.
    endpoints.setEnabled("hdmi", false);
    EXPECT_FALSE(RestoreDevices::writeSnapshot(endpoints, file));
    EXPECT_EQ(fileBytes(), machineSnapshot);
}

// A role without a default still gets its element, with empty text, so the four default elements
// are present in any case. Here the one default is mic for recording communications, and the other
// three stay empty.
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
    // Written unescaped, this ID would close its own Device element and open a second one, giving
    // two entries where the machine has one endpoint.
    const std::string odd = "a</Device><Device>b&c";
    machine.add(EndpointFlow::playback, odd, "Odd");
    machine.setDefault(odd, EndpointRole::multimedia);
    EXPECT_TRUE(RestoreDevices::writeSnapshot(machine, file));
    machine.setEnabled(odd, false);
    // Clears the count of the setup's own switching, so that the 1 expected below belongs to the
    // restore: odd is switched on, and its default, still in place, is not set again.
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
    // The engine's own switching class brings the machine into the state a running engine leaves.
    // Its settings go to set.ini in the test's folder, which is why that folder is created first.
    EndpointSwitch change(endpoints,
                          SettingsFile(iniFolder.getChildFile("set.ini").getFullPathName()));
    change.hideVirtualCard();
    change.saveDefaults();
    change.showVirtualCard();
    change.takeOver();
    // Without this check the test could pass on a machine the engine's steps had not changed at
    // all.
    ASSERT_NE(stateOf(endpoints), before);

    EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), RestoreDevices::restored);
    // The virtual card stays on until the program hides it again.
    auto expected = before;
    // These three are not in the snapshot, and a restore switches listed endpoints on but switches
    // none off. So they keep the state that showVirtualCard gave them, while the rest equals the
    // state before.
    expected["card"] = expected["listen"] = expected["card-mic"] = "on";
    EXPECT_EQ(stateOf(endpoints), expected);
    EXPECT_EQ(RestoreDevices::message(RestoreDevices::restored),
              juce::String::fromUTF8("恢复完成"));
}

TEST_F(RestoreDevicesTest, BadSnapshotsAnswerTheirResultAndChangeNothing)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    // Well formed but for its size: at 25 bytes a line the loop runs until the text is longer than
    // 1048576 bytes. It has no DefaultDevices, so reading it would answer noDefaultDevices; noRoot
    // shows that the size limit stopped it first.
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
    // Ordered roughly by how far the reading gets. The byte C3 opens a two-byte UTF-8 sequence
    // that the following "<" cannot complete. The entity case would name hdmi if the entity were
    // expanded, but a document with such a declaration is refused as a whole. The case without
    // EnableDevices does list a default, which must not be applied. Unknown IDs parse well and
    // match no endpoint, hence incomplete, whereas empty entries count as naming nothing.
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
         RestoreDevices::incomplete},
        {"over-long id cut to a known one",
         declaration + "<Devices><EnableDevices><Device>" + std::string(600, 'a') +
             "</Device></EnableDevices><DefaultDevices/></Devices>",
         RestoreDevices::incomplete},
        {"lists without entries", declaration + "<Devices><EnableDevices/><DefaultDevices>"
                                                "<DefaultPlayMultimedia></DefaultPlayMultimedia></DefaultDevices></Devices>",
         RestoreDevices::nothingToRestore},
    };
    // Bait for the over-long case: 600 letters cut to maxIdChars, 512, would be exactly this
    // switched-off endpoint, and the restore would switch it on. Skipping the ID leaves it off. It
    // must be added before the state is recorded and the counter cleared.
    const std::string id512(512, 'a');
    endpoints.add(EndpointFlow::playback, id512, "Long", false);
    endpoints.changes = 0;
    const auto before = stateOf(endpoints);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts without the file of the one before, which the case without bytes
        // depends on.
        file.deleteFile();
        if (c.bytes)
            write(*c.bytes);
        EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), c.result);
        EXPECT_EQ(stateOf(endpoints), before);
        // Equal states alone would not reveal an endpoint switched and then switched back; the
        // counter does.
        EXPECT_EQ(endpoints.changes, 0);
    }
    EXPECT_EQ(RestoreDevices::message(RestoreDevices::noFile),
              juce::String::fromUTF8("恢复失败:没有找到恢复文件"));
    for (const auto result : {RestoreDevices::noRoot, RestoreDevices::noEnableDevices,
                              RestoreDevices::noDefaultDevices})
        EXPECT_EQ(RestoreDevices::message(result),
                  juce::String::fromUTF8("恢复失败:解析恢复文件失败"));
}

// The two halves of the snapshot are applied in turn, so a missing DefaultDevices is reported
// after the endpoints are already on. The single change is speakers coming back; the playback
// default stays with card.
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

namespace
{
/** A machine whose system refuses to switch some endpoints on or to make
    them default, as a sound server may. */
struct RefusingEndpoints : SystemEndpoints
{
    explicit RefusingEndpoints(MemoryEndpoints& m) : machine(m) {}
    std::vector<SystemEndpoint> list(EndpointFlow flow) override { return machine.list(flow); }
    std::optional<std::string> defaultEndpoint(EndpointFlow flow, EndpointRole role) override
    {
        return machine.defaultEndpoint(flow, role);
    }
    bool setEnabled(const std::string& id, bool on) override
    {
        // Switching off passes through even for a refused ID; a refusal answers false and leaves
        // the machine as it was.
        return on && refuseOn.count(id) ? false : machine.setEnabled(id, on);
    }
    bool setDefault(const std::string& id, EndpointRole role) override
    {
        return refuseDefault.count(id) ? false : machine.setDefault(id, role);
    }
    // Held by reference, so the machine must outlive the wrapper, and a test can look at or alter
    // it directly, past the refusals.
    MemoryEndpoints& machine;
    std::set<std::string> refuseOn, refuseDefault;
};
} // namespace

TEST_F(RestoreDevicesTest, SnapshotIsRewrittenWholeAtEverySaveAndAnUnreadableOneIsKept)
{
    write(machineSnapshot);
    endpoints.setEnabled("hdmi", false);
    endpoints.setDefault("usb-mic", EndpointRole::multimedia);
    endpoints.setDefault("usb-mic", EndpointRole::communications);
    std::string expected = machineSnapshot;
    // The expected text is derived from the known layout instead of from snapshotText, so that a
    // fault there cannot hide in both sides of the comparison.
    expected.erase(expected.find("    <Device>hdmi</Device>\n"), std::string("    <Device>hdmi</Device>\n").size());
    for (const char* tag : {"DefaultRecordMultimedia", "DefaultRecordCommunications"})
    {
        // The bracket before the tag and the one after mic tie the match to the opening tag and
        // the whole value, so the Device entry for mic stays untouched.
        const std::string old = std::string("<") + tag + ">mic<";
        expected.replace(expected.find(old), old.size(), std::string("<") + tag + ">usb-mic<");
    }
    EXPECT_TRUE(RestoreDevices::saveSnapshot(endpoints, file));
    EXPECT_EQ(fileBytes(), expected);
    // A readable snapshot is replaced without a copy.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "restore-devices.xml.damaged-*").size(), 0);

    // Cut off in the middle of an element, so it cannot be parsed. The save still succeeds, and
    // the damaged bytes must survive unchanged in the copy beside it.
    write("<Devices><EnableDevices><Device>hd");
    EXPECT_TRUE(RestoreDevices::saveSnapshot(endpoints, file));
    EXPECT_EQ(fileBytes(), expected);
    const auto copies = folder.findChildFiles(juce::File::findFiles, false, "restore-devices.xml.damaged-*");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].loadFileAsString(), "<Devices><EnableDevices><Device>hd");
    // Nothing but the snapshot and its copy: the replacement left no temporary file.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST_F(RestoreDevicesTest, ASystemThatNamesNothingGivesNoSnapshot)
{
    MemoryEndpoints nothing;
    // The endpoint has a name but is switched off, and no default is set, so there is nothing a
    // snapshot could list.
    nothing.add(EndpointFlow::playback, "off", "Switched off", false);
    EXPECT_FALSE(RestoreDevices::writeSnapshot(nothing, file));
    EXPECT_FALSE(file.exists());

    write(machineSnapshot);
    // Had the save gone through, a usable snapshot would have been lost to an empty one.
    EXPECT_FALSE(RestoreDevices::saveSnapshot(nothing, file));
    EXPECT_EQ(fileBytes(), machineSnapshot);
}

TEST_F(RestoreDevicesTest, ARestoreThatLeavesTheDesktopOtherThanTheSnapshotSaysNamesWhatIsMissing)
{
    MemoryEndpoints machine;
    addMachine(machine);
    machine.add(EndpointFlow::playback, "headset", "USB Headset");
    // Makes the snapshot name headset three times: as an active endpoint and as the playback
    // default of both roles.
    machine.setDefault("headset", EndpointRole::multimedia);
    machine.setDefault("headset", EndpointRole::communications);
    ASSERT_TRUE(RestoreDevices::writeSnapshot(machine, file));

    // The engine switched everything over, then the program died; since then
    // the headset was unplugged and the system refuses to switch hdmi on or to
    // make the microphone default again.
    for (const char* id : {"speakers", "hdmi", "mic", "usb-mic"})
        machine.setEnabled(id, false);
    for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
    {
        machine.setDefault("card", role);
        machine.setDefault("card-mic", role);
    }
    // A second machine takes over the endpoints with their present on or off state, leaving out
    // headset as if it had been unplugged. Defaults are not part of the listed endpoints and have
    // to be set again below.
    MemoryEndpoints afterMachine;
    RefusingEndpoints after(afterMachine);
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
        for (const auto& e : machine.list(flow))
            if (e.id != "headset")
                afterMachine.add(flow, e.id, e.friendlyName, e.active);
    for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
    {
        after.setDefault("card", role);
        after.setDefault("card-mic", role);
    }
    // Set after the defaults above, so the refusals apply to the restore and not to the setup.
    after.refuseOn = {"hdmi"};
    after.refuseDefault = {"mic"};

    RestoreDevices::Missing missing;
    EXPECT_EQ(RestoreDevices::emergencyRestore(after, file, &missing), RestoreDevices::incomplete);
    // HDMI Output is still known to the system and appears under its friendly name; headset is
    // gone, so its ID is all that is left. The microphone is missing from this list because it
    // could be switched on, and just its default was refused.
    EXPECT_EQ(missing.endpoints, (std::vector<std::string>{"HDMI Output", "headset"}));
    // Both playback roles failed, yet the endpoint is named once, as the list is per direction and
    // not per role.
    EXPECT_EQ(missing.playbackDefaults, (std::vector<std::string>{"headset"}));
    EXPECT_EQ(missing.recordingDefaults, (std::vector<std::string>{"Microphone (Realtek)"}));
    // What could be restored was.
    EXPECT_TRUE(afterMachine.find("speakers")->active);
    EXPECT_TRUE(afterMachine.find("usb-mic")->active);

    EXPECT_EQ(RestoreDevices::message(RestoreDevices::incomplete, missing),
              juce::String::fromUTF8("恢复未完成:\n"
                                     "没有恢复的音频设备: HDMI Output、headset\n"
                                     "没有恢复的默认播放设备: headset\n"
                                     "没有恢复的默认录音设备: Microphone (Realtek)"));

    // Once the system takes everything, the same snapshot restores completely.
    after.refuseOn.clear();
    after.refuseDefault.clear();
    // The headset returns switched off, so the restore has to switch it on as well as make it the
    // default.
    afterMachine.add(EndpointFlow::playback, "headset", "USB Headset", false);
    EXPECT_EQ(RestoreDevices::emergencyRestore(after, file, &missing), RestoreDevices::restored);
    // The same object still held the names of the failed attempt, so a successful restore must
    // also clear what it is given.
    EXPECT_TRUE(missing.empty());
}

// The file is complete in structure, so this is not a parsing failure. It must not be reported as
// a success either, which is why the message has to start with the failure prefix.
TEST_F(RestoreDevicesTest, ASnapshotThatNamesNothingIsNoRestore)
{
    write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Devices>\n  <EnableDevices>\n  </EnableDevices>\n"
          "  <DefaultDevices>\n    <DefaultPlayMultimedia></DefaultPlayMultimedia>\n"
          "    <DefaultPlayCommunications></DefaultPlayCommunications>\n"
          "    <DefaultRecordMultimedia></DefaultRecordMultimedia>\n"
          "    <DefaultRecordCommunications></DefaultRecordCommunications>\n  </DefaultDevices>\n</Devices>");
    EXPECT_EQ(RestoreDevices::emergencyRestore(endpoints, file), RestoreDevices::nothingToRestore);
    EXPECT_EQ(endpoints.changes, 0);
    EXPECT_NE(RestoreDevices::message(RestoreDevices::nothingToRestore),
              RestoreDevices::message(RestoreDevices::restored));
    EXPECT_TRUE(RestoreDevices::message(RestoreDevices::nothingToRestore)
                    .startsWith(juce::String::fromUTF8("恢复失败:")));
}
