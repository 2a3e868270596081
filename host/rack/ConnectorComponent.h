#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

class GraphEditorPanel;

/** One connection drawn as a curve between two pins, or the one being
    dragged. Dragging an end of it off re-routes it. */
class ConnectorComponent : public juce::Component
{
public:
    explicit ConnectorComponent(GraphEditorPanel& editor);

    juce::AudioProcessorGraph::Connection connection;

    /** Follows the pins' places (or a loose end at a point of the editor). */
    void update();
    void dragStart(juce::Point<float> loose);
    void dragEnd(juce::Point<float> loose);

    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    void setEnds(juce::Point<float> start, juce::Point<float> end);

    GraphEditorPanel& editor;
    juce::Point<float> startPoint, endPoint;
    std::optional<juce::Point<float>> looseStart, looseEnd;
    juce::Path path;
    bool dragging = false;
};

} // namespace sonaro
