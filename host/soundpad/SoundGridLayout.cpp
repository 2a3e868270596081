#include "soundpad/SoundGridLayout.h"

#include <algorithm>

namespace sonaro
{

int layOutSoundKeys(const juce::Array<juce::Component*>& keys, int width)
{
    constexpr int cellWidth = 155, cellHeight = 65, keyWidth = 150, keyHeight = 60;
    const int columns = std::max(1, width / cellWidth);
    for (int i = 0; i < keys.size(); ++i)
        keys[i]->setBounds((i % columns) * cellWidth, (i / columns) * cellHeight, keyWidth,
                           keyHeight);
    const int rows = (keys.size() + columns - 1) / columns;
    return rows * cellHeight;
}

} // namespace sonaro
