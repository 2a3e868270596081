// sonaro_effects <program folder>
//
// Writes the demo's effects through FilterGraph, with the plug-ins in the
// program folder's "vst": effect/default.efx (input -> Resonaut on a gentle
// program -> output) and a few categories of ready effects. Files that exist
// already are left alone, so the user's changes survive a rebuild.

#include "rack/EffectRack.h"
#include "rack/PluginProgram.h"

#include <iostream>

namespace
{
using NodeID = juce::AudioProcessorGraph::NodeID;

struct Step
{
    // For a plug-in of the "Internal" format this is its name, such as "Reverb", and not a file.
    const char* file;  // in "vst"
    int program = -1;  // a factory program to choose, or -1
};

struct Effect
{
    const char* path; // under "effect", without ".efx"
    std::vector<Step> chain;
};

constexpr int stereoHiPass = 13; // Resonaut: no drive, a slow free-running sweep
constexpr int singingGuitar = 12;
constexpr int zapper = 18;

const Effect effects[] = {
    {"default", {{"Resonaut.so", stereoHiPass}}},
    {"人声/清亮人声", {{"3BandEQ-vst.so"}, {"Resonaut.so", stereoHiPass}}},
    {"人声/空间人声", {{"Resonaut.so", stereoHiPass}, {"MVerb-vst.so"}}},
    {"混响/大厅混响", {{"MVerb-vst.so"}}},
    {"混响/内置混响", {{"Reverb"}}},
    {"趣味/电音", {{"Resonaut.so", zapper}, {"PingPongPan-vst.so"}}},
    {"趣味/五级效果链",
     {{"3BandEQ-vst.so"}, {"Resonaut.so", singingGuitar}, {"MaBitcrush-vst.so"}, {"PingPongPan-vst.so"},
      {"MVerb-vst.so"}}},
};

// Asks the formats in the manager's order and takes the first match. The internal format is
// searched by type name, the others by the file's path in vst; a file that holds several types
// yields its first. Returns nullopt when no format knows the step.
std::optional<juce::PluginDescription> describe(sonaro::EffectRack& rack, const juce::File& vst, const Step& step)
{
    for (int i = 0; i < rack.formats().getNumFormats(); ++i)
    {
        auto* format = rack.formats().getFormat(i);
        juce::OwnedArray<juce::PluginDescription> found;
        if (format->getName() == "Internal")
        {
            // The cast relies on the name test above: the format called "Internal" has to be an
            // InternalPluginFormat.
            for (const auto& type : static_cast<sonaro::InternalPluginFormat*>(format)->getAllTypes())
                if (type.name == step.file)
                    return type;
        }
        else
        {
            format->findAllTypesForFile(found, vst.getChildFile(step.file).getFullPathName());
            if (!found.isEmpty())
                return *found[0];
        }
    }
    return std::nullopt;
}

// Builds one effect as a stereo chain from the input node through the steps to the output node and
// saves it. False means that a plug-in could not be added or the file could not be written.
bool write(const juce::File& programFolder, const Effect& effect)
{
    const auto vst = programFolder.getChildFile("vst");
    const auto file = programFolder.getChildFile("effect").getChildFile(juce::String::fromUTF8(effect.path) + ".efx");
    // An existing file counts as success, so running the tool again still ends with 0.
    if (file.existsAsFile())
        return true;
    sonaro::EffectRack rack(vst);
    auto& graph = rack.graph();
    NodeID previous(1); // the new document's audio input
    // Spreads the plug-ins evenly down the editor: a single one has step 0.45 and sits at 0.05 +
    // 0.45 = 0.5, while five have step 0.15 and sit from 0.2 to 0.8.
    const double step = 0.9 / double(effect.chain.size() + 1);
    for (std::size_t i = 0; i < effect.chain.size(); ++i)
    {
        const auto description = describe(rack, vst, effect.chain[i]);
        juce::String error;
        // A step without a description takes the same failure path as a plug-in that does not
        // load; error is then still empty in the message.
        auto node = description ? graph.addPluginNow(*description, {0.5, 0.05 + step * double(i + 1)}, error) : nullptr;
        if (node == nullptr)
        {
            std::cerr << "sonaro_effects: " << effect.chain[i].file << " is missing or broken: " << error << "\n";
            return false;
        }
        // With -1 the plug-in keeps the program it starts with.
        if (effect.chain[i].program >= 0)
            sonaro::carryProgramInFirstSlot(*node->getProcessor(), effect.chain[i].program);
        for (int channel = 0; channel < 2; ++channel)
            graph.graph.addConnection({{previous, channel}, {node->nodeID, channel}});
        // The next plug-in, or the output after the loop, is fed from this one.
        previous = node->nodeID;
    }
    // Node 2 is the document's audio output. An empty chain would connect the input straight to
    // it.
    for (int channel = 0; channel < 2; ++channel)
        graph.graph.addConnection({{previous, channel}, {NodeID(2), channel}});
    // Reached only when the whole chain stands, so a failed plug-in leaves no half-built file
    // behind, and the next run tries this effect again.
    file.getParentDirectory().createDirectory();
    if (const auto result = graph.saveDocument(file); result.failed())
    {
        std::cerr << "sonaro_effects: " << file.getFullPathName() << ": " << result.getErrorMessage() << "\n";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: sonaro_effects <program folder>\n";
        return 64;
    }
    // Has to exist before the first rack is made and outlive the last one, as JUCE's message
    // manager is set up and shut down with it.
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File programFolder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    bool ok = true;
    for (const auto& effect : effects)
        ok = write(programFolder, effect) && ok;
    return ok ? 0 : 1;
}
