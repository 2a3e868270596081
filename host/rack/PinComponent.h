/*
 * Declares the pin as a small view that knows its node, channel and direction, and leaves the
 * drawing of connections to the panel it refers to.
 */
#pragma once

#include "rack/RackArt.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

class GraphEditorPanel;

/** One channel pin of a node box; dragging from it draws a connection. */
class PinComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    // The channel name appears in the tooltip of audio pins; MIDI pins ignore it.
    PinComponent(GraphEditorPanel& editor, juce::AudioProcessorGraph::NodeAndChannel pin, bool isInput,
                 const juce::String& channelName);

    const juce::AudioProcessorGraph::NodeAndChannel pin;
    const bool isInput;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    // Held by reference, so the panel must outlive the pin.
    GraphEditorPanel& editor;
};

} // namespace sonaro
