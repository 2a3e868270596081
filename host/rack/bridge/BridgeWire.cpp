/*
 * Turns a plug-in's description and its parameter values into flat byte blocks for the bridge's
 * socket, and back again. The bytes carry no tags, so a decode must read the same fields, in the
 * same order and with the same types, as its encode writes; a field added to one must go into the
 * other at the same place. A decode that returns false may already have overwritten part of its
 * output, so callers use the result only on true.
 */
#include "rack/bridge/BridgeWire.h"

namespace sonaro::bridge
{

namespace
{
// Far more than any plug-in has; a damaged or hostile message is refused.
constexpr int maxItems = 100000;

// Checks a count before anything is resized or looped by it: 0 and 100000 pass, -1 and 100001 do
// not. A JUCE stream that has run out gives 0, so a block that ends before its count reads as an
// empty list.
bool readCount(juce::MemoryInputStream& in, int& count)
{
    count = in.readInt();
    return count >= 0 && count <= maxItems;
}
} // namespace

juce::MemoryBlock encode(const PluginState& state)
{
    juce::MemoryOutputStream out;
    out.writeBool(state.loaded);
    out.writeString(state.error);
    out.writeString(state.name);
    out.writeString(state.manufacturer);
    out.writeString(state.version);
    out.writeString(state.descriptionXml);
    out.writeInt(state.numInputs);
    out.writeInt(state.numOutputs);
    out.writeInt(state.latency);
    out.writeDouble(state.tailSeconds);
    out.writeBool(state.hasEditor);
    out.writeInt(static_cast<int>(state.parameters.size()));
    for (const auto& p : state.parameters)
    {
        out.writeString(p.name);
        out.writeString(p.label);
        out.writeString(p.text);
        out.writeFloat(p.value);
        out.writeFloat(p.defaultValue);
        out.writeInt(p.numSteps);
        out.writeBool(p.discrete);
    }
    out.writeInt(state.programs.size());
    for (const auto& name : state.programs)
        out.writeString(name);
    out.writeInt(state.currentProgram);
    return out.getMemoryBlock();
}

bool decode(const juce::MemoryBlock& block, PluginState& state)
{
    juce::MemoryInputStream in(block, false);
    state.loaded = in.readBool();
    state.error = in.readString();
    state.name = in.readString();
    state.manufacturer = in.readString();
    state.version = in.readString();
    state.descriptionXml = in.readString();
    state.numInputs = in.readInt();
    state.numOutputs = in.readInt();
    state.latency = in.readInt();
    state.tailSeconds = in.readDouble();
    state.hasEditor = in.readBool();
    int count = 0;
    if (!readCount(in, count))
        return false;
    state.parameters.resize(static_cast<size_t>(count));
    for (auto& p : state.parameters)
    {
        p.name = in.readString();
        p.label = in.readString();
        p.text = in.readString();
        p.value = in.readFloat();
        p.defaultValue = in.readFloat();
        p.numSteps = in.readInt();
        p.discrete = in.readBool();
    }
    if (!readCount(in, count))
        return false;
    // add() appends, so a state that is decoded into twice would otherwise keep the old names in
    // front.
    state.programs.clear();
    for (int i = 0; i < count; ++i)
        state.programs.add(in.readString());
    state.currentProgram = in.readInt();
    // Either side may have 0 to 64 channels; 65 inputs refuse the whole description although the
    // fields are already filled in.
    const bool channelsMakeSense = state.numInputs >= 0 && state.numOutputs >= 0 && state.numInputs <= 64
                                   && state.numOutputs <= 64;
    return channelsMakeSense;
}

juce::MemoryBlock encode(const ParameterValues& values)
{
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(values.values.size()));
    for (size_t i = 0; i < values.values.size(); ++i)
    {
        out.writeFloat(values.values[i]);
        // Runs in step with values. StringArray gives an empty string past its end, so a missing
        // text still leaves the value and text pairs aligned for decode.
        out.writeString(values.texts[static_cast<int>(i)]);
    }
    out.writeInt(values.currentProgram);
    return out.getMemoryBlock();
}

bool decode(const juce::MemoryBlock& block, ParameterValues& values)
{
    juce::MemoryInputStream in(block, false);
    int count = 0;
    if (!readCount(in, count))
        return false;
    values.values.resize(static_cast<size_t>(count));
    values.texts.clear();
    for (auto& v : values.values)
    {
        v = in.readFloat();
        values.texts.add(in.readString());
    }
    values.currentProgram = in.readInt();
    return true;
}

} // namespace sonaro::bridge
