#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** Places sound keys row by row, 150 × 60 each in cells of 155 × 65, as many
    columns as whole cells fit in width (at least one). Returns the height the
    rows take (rows × 65). The grid and the hotkey preview share it. */
int layOutSoundKeys(const juce::Array<juce::Component*>& keys, int width);

} // namespace sonaro
