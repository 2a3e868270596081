#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace sonaro::bridge
{

/** What the bridge tells the host about a parameter. */
struct ParameterState
{
    juce::String name, label, text;
    float value = 0.0f;
    float defaultValue = 0.0f;
    int numSteps = 0x7fffffff;
    bool discrete = false;
};

/** The answer to Op::describe: what the host's stand-in for the plug-in
    shows of it. `loaded` false: the plug-in could not be made (`error`). */
struct PluginState
{
    bool loaded = false;
    juce::String error;
    juce::String name, manufacturer, version;
    /** The plug-in's description as the bridge's VST host fills it in (XML). */
    juce::String descriptionXml;
    int numInputs = 0, numOutputs = 0, latency = 0;
    double tailSeconds = 0.0;
    bool hasEditor = false;
    std::vector<ParameterState> parameters;
    juce::StringArray programs;
    int currentProgram = 0;
};

juce::MemoryBlock encode(const PluginState& state);
bool decode(const juce::MemoryBlock& block, PluginState& state);

/** The parameters' values and texts after a state or program change. */
struct ParameterValues
{
    std::vector<float> values;
    juce::StringArray texts;
    int currentProgram = 0;
};

juce::MemoryBlock encode(const ParameterValues& values);
bool decode(const juce::MemoryBlock& block, ParameterValues& values);

} // namespace sonaro::bridge
