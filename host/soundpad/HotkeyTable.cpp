#include "soundpad/HotkeyTable.h"

#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/XmlText.h"

#include <optional>
#include <string>
#include <vector>

namespace sonaro
{

HotkeyTable::HotkeyTable() = default;

void HotkeyTable::set(int code, const juce::String& soundPath)
{
    const juce::ScopedLock sl(lock);
    map.set(code, soundPath);
}

void HotkeyTable::remove(int code)
{
    const juce::ScopedLock sl(lock);
    map.remove(code);
}

void HotkeyTable::clear()
{
    const juce::ScopedLock sl(lock);
    map.clear();
}

juce::String HotkeyTable::lookup(int code) const
{
    const juce::ScopedLock sl(lock);
    return map.contains(code) ? map[code] : juce::String();
}

bool HotkeyTable::containsSound(const juce::String& soundPath) const
{
    const juce::ScopedLock sl(lock);
    return map.containsValue(soundPath);
}

int HotkeyTable::codeOfSound(const juce::String& soundPath) const
{
    const juce::ScopedLock sl(lock);
    for (juce::HashMap<int, juce::String>::Iterator i(map); i.next();)
        if (i.getValue() == soundPath)
            return i.getKey();
    return 0;
}

void HotkeyTable::removeSound(const juce::String& soundPath)
{
    const juce::ScopedLock sl(lock);
    map.removeValue(soundPath);
}

void HotkeyTable::renameSound(const juce::String& oldPath, const juce::String& newPath)
{
    const juce::ScopedLock sl(lock);
    // Setting an existing key keeps its place in the iteration order.
    std::vector<int> codes;
    for (juce::HashMap<int, juce::String>::Iterator i(map); i.next();)
        if (i.getValue() == oldPath)
            codes.push_back(i.getKey());
    for (const int code : codes)
        map.set(code, newPath);
}

void HotkeyTable::renameCategory(const juce::String& oldName, const juce::String& newName)
{
    const juce::String oldPrefix = oldName + "\\";
    const juce::String newPrefix = newName + "\\";
    const juce::ScopedLock sl(lock);
    HotkeyEntries renamed;
    for (juce::HashMap<int, juce::String>::Iterator i(map); i.next();)
        if (i.getValue().startsWith(oldPrefix))
            renamed.emplace_back(i.getKey(),
                                 newPrefix + i.getValue().substring(oldPrefix.length()));
    for (const auto& [code, soundPath] : renamed)
        map.set(code, soundPath);
}

int HotkeyTable::size() const
{
    const juce::ScopedLock sl(lock);
    return map.size();
}

HotkeyEntries HotkeyTable::entries() const
{
    const juce::ScopedLock sl(lock);
    HotkeyEntries result;
    result.reserve(static_cast<size_t>(map.size()));
    for (juce::HashMap<int, juce::String>::Iterator i(map); i.next();)
        result.emplace_back(i.getKey(), i.getValue());
    return result;
}

bool HotkeyTable::load(const juce::File& file)
{
    clear();

    const std::optional<juce::String> text = readTextFile(file, maxHotkeyFileBytes);
    if (!text)
        return false;
    const std::optional<HotkeyEntries> parsed = parseHotkeyDocument(*text);
    if (!parsed)
        return false;

    const juce::ScopedLock sl(lock);
    for (const auto& [code, soundPath] : *parsed)
        map.set(code, soundPath);
    return true;
}

bool HotkeyTable::save(const juce::File& file) const
{
    const juce::String text = hotkeyFileText(entries());

    if (file.exists() && !file.deleteFile())
        return false;
    if (!file.getParentDirectory().createDirectory())
        return false;

    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    const bool written = out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.flush();
    return written && !out.getStatus().failed();
}

juce::File HotkeyTable::programFile()
{
    const std::string path = ProgramFolder::pathFor(DataPath::hotkeyXml);
    return juce::File(juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));
}

} // namespace sonaro
