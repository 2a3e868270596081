/*
 * Writes the active, named endpoints and the system's defaults to an XML file, and later puts the
 * system back to what that file lists. Both directions walk the same table of default elements, so
 * the tags written are the tags looked up. A restore enables the listed endpoints, then sets the
 * defaults, and judges the outcome by asking the system again rather than by the calls themselves.
 * Entries it cannot use count as missing, and the result and the missing names together become the
 * text for the user.
 */
#include "engine/RestoreDevices.h"

#include "common/WholeFile.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/DamagedFile.h"
#include "settings/XmlText.h"

#include <algorithm>

namespace sonaro
{
namespace
{
// Ties an element of DefaultDevices to the flow and role it stands for. A restore keeps pointers
// to the table's entries, so the table has to outlive them, as a namespace constant does.
struct DefaultElement
{
    const char* tag;
    EndpointFlow flow;
    EndpointRole role;
};

constexpr DefaultElement defaultElements[] = {
    {"DefaultPlayMultimedia", EndpointFlow::playback, EndpointRole::multimedia},
    {"DefaultPlayCommunications", EndpointFlow::playback, EndpointRole::communications},
    {"DefaultRecordMultimedia", EndpointFlow::recording, EndpointRole::multimedia},
    {"DefaultRecordCommunications", EndpointFlow::recording, EndpointRole::communications},
};

/** An ID as element text. The sound server's names never hold a character
    that XML gives a meaning to, so this changes nothing for them; any other
    ID is escaped so that it cannot break or add to the file's structure. */
std::string escaped(const std::string& id)
{
    // Quotes need escaping only inside attributes, and the IDs are written as element text.
    std::string out;
    for (const char c : id)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    return out;
}

/** The ID an element holds, or nothing when it is empty or too long. */
std::optional<std::string> idIn(const juce::XmlElement& element)
{
    // Trimmed first, so an element holding only white space counts as empty and the line breaks of
    // a hand-edited file do no harm.
    const juce::String id = element.getAllSubText().trim();
    if (id.isEmpty() || id.length() > RestoreDevices::maxIdChars)
        return std::nullopt;
    return id.toStdString();
}

/** Something the system names: an active endpoint or a default. */
bool namesAnything(SystemEndpoints& endpoints)
{
    // Both ways of saving ask this first, so a system that reports nothing at the moment cannot
    // produce a snapshot with empty lists.
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
    {
        for (const auto& endpoint : endpoints.list(flow))
            if (endpoint.active && !endpoint.friendlyName.empty())
                return true;
        for (const auto role : {EndpointRole::multimedia, EndpointRole::communications})
            if (endpoints.defaultEndpoint(flow, role))
                return true;
    }
    return false;
}

/** A snapshot that can be read: a root with both lists. */
bool isReadable(const juce::File& file)
{
    // Only the structure counts here: two empty lists still make a readable snapshot.
    const auto root = readXmlFile(file, RestoreDevices::maxFileBytes);
    return root != nullptr && root->getChildByName("EnableDevices") != nullptr
           && root->getChildByName("DefaultDevices") != nullptr;
}

// Keeps the order of first appearance; a device that is missing as the default of both roles is
// named once.
void addOnce(std::vector<std::string>& names, std::string name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

/** Longer IDs are shown cut, so that a box stays readable. */
std::string shown(const std::string& text)
{
    constexpr std::size_t most = 80;
    if (text.size() <= most)
        return text;
    std::size_t end = most;
    // If the first byte cut off continues a character, the cut moves back to that character's
    // start. With a three-byte character at bytes 79 to 81, byte 80 is a continuation and byte 79
    // is not, so 79 bytes are kept.
    while (end > 0 && (std::uint8_t(text[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    return text.substr(0, end) + "...";
}

/** Compares the system with the snapshot's lists after a restore. */
RestoreDevices::Missing missingAfterRestore(SystemEndpoints& endpoints, const std::vector<std::string>& enabled,
                                            const std::vector<std::pair<const DefaultElement*, std::string>>& defaults)
{
    // Listed once, after the changes. The pointers that find returns point into this vector, so it
    // must not grow after the loop.
    std::vector<SystemEndpoint> known;
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
        for (auto& endpoint : endpoints.list(flow))
            known.push_back(std::move(endpoint));
    const auto find = [&](const std::string& id) -> const SystemEndpoint* {
        for (const auto& endpoint : known)
            if (endpoint.id == id)
                return &endpoint;
        return nullptr;
    };
    const auto nameOf = [&](const std::string& id) {
        const auto* endpoint = find(id);
        // An endpoint the system no longer knows has no friendly name to show, so its ID stands
        // in.
        return shown(endpoint != nullptr && !endpoint->friendlyName.empty() ? endpoint->friendlyName : id);
    };

    RestoreDevices::Missing missing;
    for (const auto& id : enabled)
    {
        const auto* endpoint = find(id);
        // An endpoint that exists but is still inactive was not restored either.
        if (endpoint == nullptr || !endpoint->active)
            addOnce(missing.endpoints, nameOf(id));
    }
    // A role without any default differs from every ID, so it is reported too.
    for (const auto& [element, id] : defaults)
        if (endpoints.defaultEndpoint(element->flow, element->role) != id)
            addOnce(element->flow == EndpointFlow::playback ? missing.playbackDefaults : missing.recordingDefaults,
                    nameOf(id));
    return missing;
}
} // namespace

juce::File RestoreDevices::programFile()
{
    return juce::File(
        juce::String::fromUTF8(ProgramFolder::pathFor(DataPath::restoreDevicesXml).c_str()));
}

std::string RestoreDevices::snapshotText(SystemEndpoints& endpoints)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Devices>\n  <EnableDevices>";
    // The same filter as in namesAnything: inactive or nameless endpoints are left out, and a
    // restore will not touch them.
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
        for (const auto& endpoint : endpoints.list(flow))
            if (endpoint.active && !endpoint.friendlyName.empty())
                text += "\n    <Device>" + escaped(endpoint.id) + "</Device>";
    text += "\n  </EnableDevices>\n  <DefaultDevices>";
    for (const auto& element : defaultElements)
    {
        const std::string tag = element.tag;
        const auto id = endpoints.defaultEndpoint(element.flow, element.role);
        // Without a default the element is written empty; idIn then yields nothing on a restore,
        // and that role is left as it is.
        text += "\n    <" + tag + ">" + escaped(id.value_or("")) + "</" + tag + ">";
    }
    text += "\n  </DefaultDevices>\n</Devices>";
    return text;
}

// Writes only where nothing exists yet, so an earlier snapshot survives repeated calls. False
// therefore also means that the file was already there or that the system named nothing.
bool RestoreDevices::writeSnapshot(SystemEndpoints& endpoints, const juce::File& file)
{
    if (file.exists() || !namesAnything(endpoints))
        return false;
    return Tessera::Platform::replaceWholeFile(file.getFullPathName().toStdString(),
                                               snapshotText(endpoints), 0644);
}

// Unlike writeSnapshot, replaces an existing snapshot. The check for an empty system comes first,
// so in that case the old file stays untouched.
bool RestoreDevices::saveSnapshot(SystemEndpoints& endpoints, const juce::File& file)
{
    if (!namesAnything(endpoints))
        return false;
    // Has to happen before the replacement below, while the unreadable content is still in place.
    if (file.exists() && !isReadable(file))
        keepDamagedFile(file);
    return Tessera::Platform::replaceWholeFile(file.getFullPathName().toStdString(),
                                               snapshotText(endpoints), 0644);
}

// Works through the file in order and returns at the first part that is absent. The endpoints are
// already enabled when DefaultDevices turns out to be absent, so noDefaultDevices does not mean
// that nothing changed. The caller's missing is written only for restored and incomplete; the
// earlier returns leave it as it was.
RestoreDevices::Result RestoreDevices::emergencyRestore(SystemEndpoints& endpoints,
                                                        const juce::File& file, Missing* missing)
{
    if (!file.existsAsFile())
        return noFile;
    const auto root = readXmlFile(file, maxFileBytes);
    if (root == nullptr)
        return noRoot;
    const auto* enable = root->getChildByName("EnableDevices");
    if (enable == nullptr)
        return noEnableDevices;
    // An entry that holds no usable ID is named as it stands: it was not restored.
    std::vector<std::string> enabled;
    // The children's tags are not checked: any element in the list is taken as a device.
    for (const auto* device : enable->getChildIterator())
    {
        if (const auto id = idIn(*device))
        {
            // The outcome is not looked at here; missingAfterRestore finds out whether the
            // endpoint became active.
            endpoints.setEnabled(*id, true);
            enabled.push_back(*id);
        }
        else if (const auto text = device->getAllSubText().trim(); text.isNotEmpty())
            enabled.push_back(text.toStdString());
    }
    const auto* defaults = root->getChildByName("DefaultDevices");
    if (defaults == nullptr)
        return noDefaultDevices;
    std::vector<std::pair<const DefaultElement*, std::string>> defaultIds;
    // Driven by the table rather than by the file, so unknown elements are ignored and an absent
    // one leaves its role alone.
    for (const auto& element : defaultElements)
        if (const auto* child = defaults->getChildByName(element.tag))
        {
            if (const auto id = idIn(*child))
            {
                // Comes after the enabling loop, so a default that was disabled has been asked to
                // come back before it is chosen.
                endpoints.setDefault(*id, element.role);
                defaultIds.emplace_back(&element, *id);
            }
            else if (const auto text = child->getAllSubText().trim(); text.isNotEmpty())
                defaultIds.emplace_back(&element, text.toStdString());
        }
    // Without this, a file with two empty lists would have nothing missing and would be reported
    // as restored.
    if (enabled.empty() && defaultIds.empty())
        return nothingToRestore;

    auto left = missingAfterRestore(endpoints, enabled, defaultIds);
    const bool complete = left.empty();
    // On a full restore this hands over empty lists, which clears names left from an earlier
    // attempt.
    if (missing != nullptr)
        *missing = std::move(left);
    return complete ? restored : incomplete;
}

// Reads the file without touching the system. An absent or unreadable file gives an empty list,
// just as an empty snapshot does, and entries without a usable ID are dropped here instead of
// being kept as text.
std::vector<std::string> RestoreDevices::listedEndpoints(const juce::File& file)
{
    std::vector<std::string> ids;
    const auto root = readXmlFile(file, maxFileBytes);
    const auto* enable = root != nullptr ? root->getChildByName("EnableDevices") : nullptr;
    if (enable != nullptr)
        for (const auto* device : enable->getChildIterator())
            if (const auto id = idIn(*device))
                ids.push_back(*id);
    return ids;
}

juce::String RestoreDevices::message(Result result, const Missing& missing)
{
    // The names are UTF-8 bytes, and JUCE has to be told so, as it does for the Chinese literals
    // below.
    const auto list = [](const std::vector<std::string>& names) {
        juce::StringArray texts;
        for (const auto& name : names)
            texts.add(juce::String::fromUTF8(name.data(), int(name.size())));
        return texts.joinIntoString(juce::String::fromUTF8("、"));
    };
    switch (result)
    {
    case restored:
        return juce::String::fromUTF8("恢复完成");
    case incomplete:
    {
        juce::String text = juce::String::fromUTF8("恢复未完成:");
        // Each kind gets its own line, and only when it has names.
        if (!missing.endpoints.empty())
            text << "\n" << juce::String::fromUTF8("没有恢复的音频设备: ") << list(missing.endpoints);
        if (!missing.playbackDefaults.empty())
            text << "\n" << juce::String::fromUTF8("没有恢复的默认播放设备: ") << list(missing.playbackDefaults);
        if (!missing.recordingDefaults.empty())
            text << "\n" << juce::String::fromUTF8("没有恢复的默认录音设备: ") << list(missing.recordingDefaults);
        return text;
    }
    case nothingToRestore:
        return juce::String::fromUTF8("恢复失败:恢复文件中没有记录任何音频设备");
    case noFile:
        return juce::String::fromUTF8("恢复失败:没有找到恢复文件");
    // Covers the files whose structure could not be used: noRoot, noEnableDevices and
    // noDefaultDevices share one text.
    default:
        return juce::String::fromUTF8("恢复失败:解析恢复文件失败");
    }
}

} // namespace sonaro
