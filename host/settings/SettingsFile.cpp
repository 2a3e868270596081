/*
 * Translates typed keys into private-profile calls on one path. Each getter and setter takes
 * section and name from the IniKey and passes the path along, so the object holds no state besides
 * that path. The type assertions act in debug builds only.
 */
#include "settings/SettingsFile.h"

#include "platform/DataPath.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"

namespace sonaro
{

namespace
{
// The profile functions are given std::string, to which a string_view does not convert implicitly.
std::string text(std::string_view s)
{
    return std::string(s);
}
} // namespace

SettingsFile::SettingsFile()
    : SettingsFile(juce::String::fromUTF8(ProgramFolder::pathFor(DataPath::setIni).c_str()))
{
}

SettingsFile::SettingsFile(juce::String path) : iniPath(std::move(path)) {}

bool SettingsFile::createFolder() const
{
    const auto folder = juce::File(iniPath).getParentDirectory();
    // The second check makes sure that the path really is a folder.
    return folder.createDirectory().wasOk() && folder.isDirectory();
}

int SettingsFile::getInt(const IniKey& key) const
{
    jassert(key.type == IniKey::Type::integer);
    return PrivateProfile::getInt(text(key.section), text(key.name), key.defaultValue,
                                  iniPath.toStdString());
}

juce::String SettingsFile::getString(const IniKey& key, int bufferChars) const
{
    // Admits writtenOnly keys as well as string keys.
    jassert(key.type != IniKey::Type::integer);
    // A negative size becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const auto value =
        PrivateProfile::getString(text(key.section), text(key.name), {}, iniPath.toStdString(),
                                  std::size_t(juce::jmax(0, bufferChars)));
    // The length passed is in bytes, not characters.
    return juce::String::fromUTF8(value.data(), int(value.size()));
}

bool SettingsFile::setInt(const IniKey& key, int value) const
{
    jassert(key.type == IniKey::Type::integer);
    return PrivateProfile::writeString(text(key.section), text(key.name), std::to_string(value),
                                       iniPath.toStdString());
}

bool SettingsFile::setBool(const IniKey& key, bool value) const
{
    // Goes through setInt(), so the key must be of integer type.
    return setInt(key, value ? 1 : 0);
}

bool SettingsFile::setString(const IniKey& key, const juce::String& value) const
{
    jassert(key.type != IniKey::Type::integer);
    return PrivateProfile::writeString(text(key.section), text(key.name), value.toStdString(),
                                       iniPath.toStdString());
}

} // namespace sonaro
