/*
 * Draws a connection as a stroked curve and lets the user pull one end of it off. Each end comes
 * from a loose point if one is set, otherwise from its pin in the editor; update() works out both
 * and setEnds() rebuilds the bounds and the path. A drag removes the connection from the graph and
 * hands the gesture over to the GraphEditorPanel, which receives the later drag and release
 * events.
 */
#include "rack/ConnectorComponent.h"

#include "rack/GraphEditorPanel.h"

namespace sonaro
{

ConnectorComponent::ConnectorComponent(GraphEditorPanel& owner) : editor(owner)
{
    setAlwaysOnTop(true);
}

void ConnectorComponent::dragStart(juce::Point<float> loose)
{
    looseStart = loose;
    update();
}

void ConnectorComponent::dragEnd(juce::Point<float> loose)
{
    looseEnd = loose;
    update();
}

// An end with neither a loose point nor a pin position stays where it was last drawn.
void ConnectorComponent::update()
{
    auto start = looseStart.value_or(startPoint);
    auto end = looseEnd.value_or(endPoint);
    if (auto p = editor.pinPosition(connection.source, false); !looseStart && p)
        start = *p;
    if (auto p = editor.pinPosition(connection.destination, true); !looseEnd && p)
        end = *p;
    setEnds(start, end);
}

void ConnectorComponent::setEnds(juce::Point<float> start, juce::Point<float> end)
{
    startPoint = start;
    endPoint = end;
    // The margin of 6 leaves room for the 3 pixel stroke and keeps a straight vertical or
    // horizontal line from having an empty area.
    const auto area = juce::Rectangle<float>(start, end).expanded(6.0f).getSmallestIntegerContainer();
    setBounds(area);
    // The ends are in the editor's coordinates but the path is in this component's own, so the
    // bounds must be set before the origin is read.
    const auto origin = getPosition().toFloat();
    const auto a = start - origin, b = end - origin;
    path.clear();
    path.startNewSubPath(a);
    // The control points stay straight below or above their ends: from (6, 6) to (106, 106) they
    // are (6, 39) and (106, 72).
    path.cubicTo(a.x, a.y + (b.y - a.y) * 0.33f, b.x, a.y + (b.y - a.y) * 0.66f, b.x, b.y);
    // The path now holds the outline of the stroke, which paint() fills and hitTest() tests.
    juce::PathStrokeType(3.0f).createStrokedPath(path, path);
    repaint();
}

// Only the line itself takes the mouse; clicks elsewhere in the bounding rectangle fall through to
// what lies beneath.
bool ConnectorComponent::hitTest(int x, int y)
{
    return path.contains(float(x), float(y));
}

void ConnectorComponent::paint(juce::Graphics& g)
{
    g.setColour(connection.source.isMIDI() ? juce::Colours::red : juce::Colour(0xffe0c060));
    g.fillPath(path);
}

void ConnectorComponent::mouseDown(const juce::MouseEvent&)
{
    dragging = false;
}

void ConnectorComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (dragging)
    {
        editor.dragConnector(e);
        return;
    }
    if (e.mouseWasDraggedSinceMouseDown())
    {
        dragging = true;
        // Done on the first real movement, so a plain click leaves the connection alone.
        editor.graph().graph.removeConnection(connection);
        const auto at = e.getEventRelativeTo(&editor).position;
        const bool nearerStart = at.getDistanceFrom(startPoint) < at.getDistanceFrom(endPoint);
        // The end nearer to the mouse comes loose and is passed as an empty NodeAndChannel; the
        // other keeps its pin.
        editor.beginConnectorDrag(nearerStart ? juce::AudioProcessorGraph::NodeAndChannel{} : connection.source,
                                  nearerStart ? connection.destination : juce::AudioProcessorGraph::NodeAndChannel{},
                                  e);
    }
}

void ConnectorComponent::mouseUp(const juce::MouseEvent& e)
{
    if (dragging)
        editor.endDraggingConnector(e);
}

} // namespace sonaro
