/*
 * Arranges a grid's children in fixed-size cells, filling rows from the left.
 */
#include "soundpad/SoundGridLayout.h"

#include <algorithm>

namespace sonaro
{

void layOutSoundKeys(juce::Component& grid, int width)
{
    constexpr int cellWidth = 155, cellHeight = 65, keyWidth = 150, keyHeight = 60;
    // Width 400 gives 2 columns; the minimum of 1 prevents a division by zero below 155.
    const int columns = std::max(1, width / cellWidth);
    const int count = grid.getNumChildComponents();
    for (int i = 0; i < count; ++i)
        grid.getChildComponent(i)->setBounds((i % columns) * cellWidth, (i / columns) * cellHeight,
                                             keyWidth, keyHeight);
    // Rounds up: 7 keys in 3 columns need 3 rows.
    const int rows = (count + columns - 1) / columns;
    grid.setSize(width, rows * cellHeight);
}

} // namespace sonaro
