#include "soundpad/HotkeyText.h"

namespace sonaro
{

juce::String hotkeyLabel(int)
{
    return {};
}
juce::String virtualKeyName(int)
{
    return {};
}
int numberPadCode(int n)
{
    return (0x60 + n) << 16;
}
int virtualKeyOfJuceKey(int)
{
    return 0;
}
juce::String capturedKeyText(const juce::KeyPress&)
{
    return {};
}
int capturedKeyCode(const juce::KeyPress&)
{
    return 0;
}

} // namespace sonaro
