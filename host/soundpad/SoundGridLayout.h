#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** Places the sound keys of a grid (its children, in order) row by row, 150 × 60 each in
    cells of 155 × 65, as many columns as whole cells fit in width (at least one), and
    sizes the grid to width × rows × 65. The sound grid and the hotkey preview share it. */
void layOutSoundKeys(juce::Component& grid, int width);

} // namespace sonaro
