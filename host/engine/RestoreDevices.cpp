#include "engine/RestoreDevices.h"

#include "common/WholeFile.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/XmlText.h"

namespace sonaro
{
namespace
{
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
    std::string out;
    for (const char c : id)
        switch (c)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    return out;
}

/** The ID an element holds, or nothing when it is empty or too long. */
std::optional<std::string> idIn(const juce::XmlElement& element)
{
    const juce::String id = element.getAllSubText().trim();
    if (id.isEmpty() || id.length() > RestoreDevices::maxIdChars)
        return std::nullopt;
    return id.toStdString();
}
} // namespace

juce::File RestoreDevices::programFile()
{
    return juce::File(juce::String::fromUTF8(ProgramFolder::pathFor(DataPath::restoreDevicesXml).c_str()));
}

std::string RestoreDevices::snapshotText(SystemEndpoints& endpoints)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Devices>\n  <EnableDevices>";
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
        for (const auto& endpoint : endpoints.list(flow))
            if (endpoint.active && !endpoint.friendlyName.empty())
                text += "\n    <Device>" + escaped(endpoint.id) + "</Device>";
    text += "\n  </EnableDevices>\n  <DefaultDevices>";
    for (const auto& element : defaultElements)
    {
        const std::string tag = element.tag;
        const auto id = endpoints.defaultEndpoint(element.flow, element.role);
        text += "\n    <" + tag + ">" + escaped(id.value_or("")) + "</" + tag + ">";
    }
    text += "\n  </DefaultDevices>\n</Devices>";
    return text;
}

bool RestoreDevices::writeSnapshot(SystemEndpoints& endpoints, const juce::File& file)
{
    if (file.exists())
        return false;
    return Tessera::Platform::replaceWholeFile(file.getFullPathName().toStdString(), snapshotText(endpoints), 0644);
}

RestoreDevices::Result RestoreDevices::emergencyRestore(SystemEndpoints& endpoints, const juce::File& file)
{
    if (!file.existsAsFile())
        return noFile;
    const auto root = readXmlFile(file, maxFileBytes);
    if (root == nullptr)
        return noRoot;
    const auto* enable = root->getChildByName("EnableDevices");
    if (enable == nullptr)
        return noEnableDevices;
    for (const auto* device : enable->getChildIterator())
        if (const auto id = idIn(*device))
            endpoints.setEnabled(*id, true);
    const auto* defaults = root->getChildByName("DefaultDevices");
    if (defaults == nullptr)
        return noDefaultDevices;
    for (const auto& element : defaultElements)
        if (const auto* child = defaults->getChildByName(element.tag))
            if (const auto id = idIn(*child))
                endpoints.setDefault(*id, element.role);
    return restored;
}

juce::String RestoreDevices::message(Result result)
{
    switch (result)
    {
        case restored: return juce::String::fromUTF8("恢复完成");
        case noFile: return juce::String::fromUTF8("恢复失败:没有找到恢复文件");
        default: return juce::String::fromUTF8("恢复失败:解析恢复文件失败");
    }
}

} // namespace sonaro
