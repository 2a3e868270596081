#include "soundpad/HotkeyFile.h"

namespace sonaro
{

juce::String hotkeyFileText(const HotkeyEntries&)
{
    return {};
}
HotkeyEntries parseHotkeyFile(const juce::String&)
{
    return {};
}
juce::String encodeSoundPath(const juce::String&)
{
    return {};
}
juce::String decodeSoundPath(const juce::String&)
{
    return {};
}
int parseKeyCode(const juce::String&)
{
    return 0;
}

} // namespace sonaro
