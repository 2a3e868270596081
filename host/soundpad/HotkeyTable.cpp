#include "soundpad/HotkeyTable.h"

namespace sonaro
{

HotkeyTable::HotkeyTable() = default;
void HotkeyTable::set(int, const juce::String&) {}
void HotkeyTable::remove(int) {}
void HotkeyTable::clear() {}
juce::String HotkeyTable::lookup(int) const
{
    return {};
}
bool HotkeyTable::containsSound(const juce::String&) const
{
    return false;
}
int HotkeyTable::codeOfSound(const juce::String&) const
{
    return 0;
}
void HotkeyTable::removeSound(const juce::String&) {}
void HotkeyTable::renameSound(const juce::String&, const juce::String&) {}
void HotkeyTable::renameCategory(const juce::String&, const juce::String&) {}
int HotkeyTable::size() const
{
    return 0;
}
HotkeyEntries HotkeyTable::entries() const
{
    return {};
}
bool HotkeyTable::load(const juce::File&)
{
    return false;
}
bool HotkeyTable::save(const juce::File&) const
{
    return false;
}
juce::File HotkeyTable::programFile()
{
    return {};
}

} // namespace sonaro
