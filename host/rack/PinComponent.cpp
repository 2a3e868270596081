/*
 * Draws a pin and passes its mouse gestures to the editor panel, which owns the connection being
 * dragged. JUCE keeps sending drag and release events to the pin where the press began, even when
 * the mouse has left it, so a drag begins and ends through the same pin.
 */
#include "rack/PinComponent.h"

#include "rack/GraphEditorPanel.h"

namespace sonaro
{

PinComponent::PinComponent(GraphEditorPanel& owner, juce::AudioProcessorGraph::NodeAndChannel p, bool input,
                           const juce::String& channelName)
    : pin(p), isInput(input), editor(owner)
{
    if (pin.isMIDI())
        setTooltip(isInput ? "MIDI Input" : "MIDI Output");
    else
        setTooltip((isInput ? "Main Input: " : "Main Output: ") + channelName);
    setSize(16, 16);
}

void PinComponent::paint(juce::Graphics& g)
{
    g.drawImage(editor.art().pin(isInput), getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void PinComponent::mouseDown(const juce::MouseEvent& e)
{
    // The pressed pin fills its own end of the connection and the other end stays empty: an output
    // pin becomes the source, an input pin the destination.
    editor.beginConnectorDrag(isInput ? juce::AudioProcessorGraph::NodeAndChannel{} : pin,
                              isInput ? pin : juce::AudioProcessorGraph::NodeAndChannel{}, e);
}

void PinComponent::mouseDrag(const juce::MouseEvent& e)
{
    editor.dragConnector(e);
}

void PinComponent::mouseUp(const juce::MouseEvent& e)
{
    editor.endDraggingConnector(e);
}

} // namespace sonaro
