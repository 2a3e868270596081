#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace sonaro
{

/** Makes a plug-in's first program sound like another of its programs: the
    other program's parameter values and name are copied into program 0,
    which becomes current. An effect file keeps a VST plug-in's whole bank,
    but a bank does not say which program is current, and a plug-in starts on
    its first: so a node that should play a factory program carries it there.
    Message thread. */
void carryProgramInFirstSlot(juce::AudioProcessor& processor, int program);

} // namespace sonaro
