/*
 * Checks the built-in format from its list to the sound: the order of the types, the descriptions
 * derived from the identifiers, and instances made from those descriptions. The last test plays
 * audio through the two processors and takes them by position, so it depends on the order that the
 * first test pins down.
 */
#include "rack/InternalPluginFormat.h"

#include <gtest/gtest.h>

using sonaro::InternalPluginFormat;

TEST(InternalPluginFormat, OffersTheGraphNodesAndTwoProcessorsInOrder)
{
    InternalPluginFormat format;
    std::vector<std::string> names;
    for (const auto& d : format.getAllTypes())
        names.push_back(d.name.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Audio Input", "Audio Output", "MIDI Input", "Reverb",
                                               "Sine Wave Synth"}));
    EXPECT_EQ(format.getName(), "Internal");
}

TEST(InternalPluginFormat, DescribesTheProcessorsFromTheirIdentifiers)
{
    struct Expected
    {
        const char* name;
        const char* category;
        const char* file;
        int uid; // the name's 31-multiplier string hash
        bool instrument;
        int inputs;
    };
    // The reverb's hash has its top bit set, so it is written unsigned and cast to match the
    // signed uniqueId.
    const Expected table[] = {
        {"Reverb", "Effect", "Reverb:", int(0x91b3d5f2u), false, 2},
        {"Sine Wave Synth", "Synth", "Sine Wave Synth:", 0x16fd76a8, true, 0},
    };
    InternalPluginFormat format;
    for (const auto& e : table)
    {
        const auto& types = format.getAllTypes();
        const auto* d = std::find_if(types.begin(), types.end(), [&](auto& t) { return t.name == e.name; });
        // Stops the test here when the name is not found, because the checks below dereference d.
        ASSERT_NE(d, types.end());
        EXPECT_EQ(d->descriptiveName, e.name);
        EXPECT_EQ(d->pluginFormatName, "Internal");
        EXPECT_EQ(d->category, e.category);
        EXPECT_EQ(d->manufacturerName, "ROLI Ltd.");
        EXPECT_EQ(d->version, "1.0.0");
        EXPECT_EQ(d->fileOrIdentifier, e.file);
        EXPECT_EQ(d->uniqueId, e.uid);
        EXPECT_EQ(d->isInstrument, e.instrument);
        EXPECT_EQ(d->numInputChannels, e.inputs);
        EXPECT_EQ(d->numOutputChannels, 2);

        juce::String error;
        auto instance = InternalPluginFormat::create(*d, error);
        ASSERT_NE(instance, nullptr) << error;
        EXPECT_EQ(instance->getName(), e.name);
        EXPECT_EQ(instance->getTotalNumInputChannels(), e.inputs);
    }
}

TEST(InternalPluginFormat, ReverbChangesTheSoundAndTheSynthPlaysANote)
{
    juce::String error;
    InternalPluginFormat format;
    auto reverb = InternalPluginFormat::create(format.getAllTypes()[3], error);
    auto synth = InternalPluginFormat::create(format.getAllTypes()[4], error);
    // One stereo buffer and one MIDI buffer serve both processors; the MIDI buffer stays empty
    // until the reverb is done.
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;

    reverb->prepareToPlay(48000.0, 512);
    buffer.clear();
    buffer.setSample(0, 0, 1.0f);
    buffer.setSample(1, 0, 1.0f);
    // The buffer is not cleared between blocks, so the output of one block is the input of the
    // next.
    for (int block = 0; block < 4; ++block)
        reverb->processBlock(buffer, midi);
    EXPECT_GT(buffer.getMagnitude(0, 0, 512), 0.0f); // the tail rings on after the impulse

    synth->prepareToPlay(48000.0, 512);
    buffer.clear();
    midi.addEvent(juce::MidiMessage::noteOn(1, 69, 1.0f), 0);
    synth->processBlock(buffer, midi);
    // 512 samples at 48000 Hz last about 10.7 ms. Note 69 is A at 440 Hz, about 109 samples a
    // cycle, so the block has room for four full cycles to pass the threshold.
    EXPECT_GT(buffer.getMagnitude(0, 0, 512), 0.05f);
}
