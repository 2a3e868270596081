/*
 * Copies a chosen program's name and parameter values into program 0 by switching to it, reading,
 * switching back and writing.
 */
#include "rack/PluginProgram.h"

namespace sonaro
{

void carryProgramInFirstSlot(juce::AudioProcessor& processor, int program)
{
    if (program <= 0 || program >= processor.getNumPrograms())
        return;
    // Parameters report the current program's values, so they must be read before the switch back
    // to 0.
    processor.setCurrentProgram(program);
    const auto name = processor.getProgramName(program);
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    processor.setCurrentProgram(0);
    const auto parameters = processor.getParameters();
    // Bounded by both lists, in case the parameter count changed with the program.
    for (int i = 0; i < parameters.size() && i < int(values.size()); ++i)
        parameters[i]->setValueNotifyingHost(values[std::size_t(i)]);
    processor.changeProgramName(0, name);
}

} // namespace sonaro
