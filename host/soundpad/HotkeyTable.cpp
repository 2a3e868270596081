/*
 * Maps key codes to sound paths and carries the bindings to and from the hotkey file. Each access
 * to the map takes the lock, while parsing and writing files happen outside it: load() builds a
 * new map and swaps it in, and save() writes a snapshot from entries(). A load that finds a
 * damaged file with no copy kept also makes save() refuse that same file, until a later load
 * changes this.
 */
#include "soundpad/HotkeyTable.h"

#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/WholeTextFile.h"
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
    // With several codes on one sound, the first in iteration order is returned. As 0 also means
    // none, a binding to code 0 cannot be told from no binding.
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
    // The backslash closes the category name, so renaming "a" changes "a\x" but leaves "ab\x"
    // alone.
    const juce::String oldPrefix = oldName + "\\";
    const juce::String newPrefix = newName + "\\";
    const juce::ScopedLock sl(lock);
    // New paths are gathered first and set after the walk, so the map is not changed under its
    // iterator.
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

namespace
{
/** The bindings of a hotkey file, or, for a damaged one, those of its complete items. */
HotkeyEntries readBindings(const juce::File& file, SettingsFileRead& found)
{
    HotkeyEntries entries;
    found = readXmlSettingsFile(
        file, maxHotkeyFileBytes,
        [&](const juce::String& text) {
            // The return value tells the file reader whether the text was a hotkey document; an
            // empty list still counts as one.
            auto parsed = parseHotkeyDocument(text);
            if (parsed)
                entries = std::move(*parsed);
            return parsed.has_value();
        },
        [&](const juce::XmlElement& item) {
            const int code = parseKeyCode(item.getAttributeValue(1));
            const juce::String soundPath = decodeSoundPath(item.getAttributeValue(0));
            // Stricter than for a whole document, which keeps such bindings: an item from a
            // damaged file counts only with a nonzero code and a path that decodes.
            if (code != 0 && soundPath.isNotEmpty())
                entries.emplace_back(code, soundPath);
        });
    return entries;
}
} // namespace

bool HotkeyTable::load(const juce::File& file, SettingsFileRead* report)
{
    SettingsFileRead found;
    const HotkeyEntries loaded = readBindings(file, found);

    // Filled without the lock, as no other thread can see it yet. A later binding replaces an
    // earlier one with the same code, so itemsKept counts distinct codes: two bindings of code 1
    // count as one.
    juce::HashMap<int, juce::String> fresh{numSlots};
    for (const auto& [code, soundPath] : loaded)
        fresh.set(code, soundPath);
    found.itemsKept = fresh.size();
    {
        const juce::ScopedLock sl(lock);
        // The swap happens whatever the read gave, so after a failed load the earlier bindings are
        // gone and the table holds only what was recovered, perhaps nothing.
        map.swapWith(fresh);
    }
    // The old bindings go here, outside the lock.

    damagedWithoutCopy = found.isDamaged() && !found.copy.isKept() ? file : juce::File();
    if (report != nullptr)
        *report = found;
    return found.state == SettingsFileRead::State::read;
}

bool HotkeyTable::save(const juce::File& file) const
{
    // The damaged file is then the only record of its content, so it must not be overwritten.
    // Saving to another path still works, and an empty File means there is nothing to protect.
    if (damagedWithoutCopy != juce::File() && file == damagedWithoutCopy)
        return false;
    // entries() holds the lock only while copying, so a slow disk does not block lookups.
    return replaceTextFile(file, hotkeyFileText(entries()));
}

juce::String damagedHotkeyFileNotice(const juce::File& file, const SettingsFileRead& found)
{
    // The count in the notice is itemsKept as load() sets it, after duplicate codes have been
    // merged.
    return damagedFileNotice(juce::String::fromUTF8("快捷键设置"), file,
                             juce::String(found.itemsKept) + juce::String::fromUTF8(" 个快捷键"), found.copy);
}

juce::File HotkeyTable::programFile()
{
    const std::string path = ProgramFolder::pathFor(DataPath::hotkeyXml);
    return juce::File(juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));
}

} // namespace sonaro
