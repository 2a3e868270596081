/*
 * Draws one graph node as a box with pins, and turns clicks and drags into changes to the graph.
 * The box keeps the node's ID and looks the node up for each use, so a removed node shows up as
 * null. Positions live in the graph as fractions of the editor's size: dragging writes them there,
 * and update() places the box from them. The buttons, the menu and the double click share one
 * command method.
 */
#include "rack/FilterComponent.h"

#include "rack/GraphEditorPanel.h"

#include "settings/Utf8.h"

namespace sonaro
{

namespace
{
const juce::Colour bypassedColour(0xffd04040);
const juce::Colour activeColour(0xff40c060);
constexpr int boxWidth = 150, boxHeight = 60, pinSize = 16;

juce::Path settingsIcon()
{
    juce::Path p;
    p.addRectangle(0.0f, 0.0f, 20.0f, 20.0f);
    // With even-odd filling, the bars and circles cut holes in the square. Where a circle crosses
    // a bar three shapes overlap, so that part is filled again.
    p.setUsingNonZeroWinding(false);
    p.addRectangle(6.0f, 3.0f, 1.5f, 14.0f);
    p.addRectangle(12.5f, 3.0f, 1.5f, 14.0f);
    p.addEllipse(4.2f, 6.0f, 5.0f, 5.0f);
    p.addEllipse(10.8f, 10.0f, 5.0f, 5.0f);
    return p;
}
} // namespace

// Pins, name and position are not set here; they appear with the first update().
FilterComponent::FilterComponent(GraphEditorPanel& owner, juce::AudioProcessorGraph::NodeID id)
    : node(id), editor(owner)
{
    setSize(boxWidth, boxHeight);
    setPluginBtn.setShape(settingsIcon(), false, true, false);
    setPluginBtn.setTooltip(utf8("弹出设置界面"));
    setPluginBtn.onClick = [this] { runMenuItem(showEditorItem); };
    juce::Path circle;
    circle.addEllipse(0.0f, 0.0f, 20.0f, 20.0f);
    passPluginBtn.setShape(circle, false, true, false);
    passPluginBtn.setTooltip(utf8("是否BYPASS"));
    passPluginBtn.onClick = [this] { runMenuItem(bypassItem); };
    addAndMakeVisible(setPluginBtn);
    addAndMakeVisible(passPluginBtn);
    showBypassColour();
}

// Null once the node has left the graph, so callers must check.
juce::AudioProcessorGraph::Node::Ptr FilterComponent::getNode() const
{
    return editor.graph().graph.getNodeForId(node);
}

void FilterComponent::showBypassColour()
{
    const auto n = getNode();
    const auto colour = n != nullptr && n->isBypassed() ? bypassedColour : activeColour;
    passPluginBtn.setColours(colour, colour.brighter(0.3f), colour.darker(0.3f));
    passPluginBtn.repaint();
}

void FilterComponent::update()
{
    const auto n = getNode();
    if (n == nullptr)
        return;
    auto* processor = n->getProcessor();
    // MIDI counts as one extra pin: a stereo plug-in that accepts MIDI has 3 inputs.
    const int newInputs = processor->getTotalNumInputChannels() + (processor->acceptsMidi() ? 1 : 0);
    const int newOutputs = processor->getTotalNumOutputChannels() + (processor->producesMidi() ? 1 : 0);
    name = processor->getName();
    // Pins are rebuilt when a count changes or none exist yet. Otherwise they are kept, so an
    // ordinary update such as a move doesn't delete them.
    if (newInputs != inputs || newOutputs != outputs || pins.isEmpty())
    {
        inputs = newInputs;
        outputs = newOutputs;
        pins.clear();
        for (bool isInput : {true, false})
        {
            const int audio = isInput ? processor->getTotalNumInputChannels() : processor->getTotalNumOutputChannels();
            const bool midi = isInput ? processor->acceptsMidi() : processor->producesMidi();
            for (int channel = 0; channel < audio; ++channel)
            {
                int bus = 0;
                // Turns the absolute channel into a bus and a channel within it. With two stereo
                // input buses, channel 3 becomes bus 1, channel 1, and the pin is named from that
                // bus's layout.
                const int inBus = processor->getOffsetInBusBufferForAbsoluteChannelIndex(isInput, channel, bus);
                juce::String channelName;
                if (auto* b = processor->getBus(isInput, bus))
                    channelName = juce::AudioChannelSet::getChannelTypeName(b->getCurrentLayout().getTypeOfChannel(inBus));
                addAndMakeVisible(pins.add(new PinComponent(editor, {node, channel}, isInput, channelName)));
            }
            // Added after the audio pins, so it comes last in its row. It uses the graph's special
            // MIDI channel index in place of a channel number.
            if (midi)
                addAndMakeVisible(pins.add(new PinComponent(editor, {node, juce::AudioProcessorGraph::midiChannelIndex},
                                                            isInput, {})));
        }
        // Called directly because the box's size hasn't changed, so JUCE wouldn't call it to lay
        // out the new pins.
        resized();
    }
    const auto place = editor.graph().getNodePosition(node);
    // The stored fraction marks the box's centre: 0.5 in an editor 800 wide puts it at 400.
    setCentrePosition(juce::roundToInt(place.x * editor.getWidth()), juce::roundToInt(place.y * editor.getHeight()));
    showBypassColour();
    repaint();
}

std::optional<juce::Point<float>> FilterComponent::pinPosition(int channel, bool isInput) const
{
    // Pin bounds are relative to the box, so adding the box's position gives the pin's centre in
    // the parent's coordinates. There is no value when no pin matches.
    for (auto* pin : pins)
        if (pin->isInput == isInput && pin->pin.channelIndex == channel)
            return getPosition().toFloat() + pin->getBounds().getCentre().toFloat();
    return std::nullopt;
}

void FilterComponent::paint(juce::Graphics& g)
{
    // Leaves half a pin's height free above and below, so the pins straddle the box's edges.
    const auto box = getLocalBounds().reduced(0, pinSize / 2);
    juce::Path shape;
    shape.addRoundedRectangle(box.toFloat(), 5.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 3, {}).drawForPath(g, shape);
    g.drawImage(editor.art().nodeBackground(), box.toFloat(), juce::RectanglePlacement::stretchToFit);
    g.setColour(juce::Colours::black);
    g.setFont(juce::Font(14.0f, juce::Font::bold));
    // The 26 pixels at each side keep the name clear of the buttons, which reach 23 pixels in.
    g.drawFittedText(name, box.reduced(26, 2), juce::Justification::centred, 2);
}

void FilterComponent::resized()
{
    const auto box = getLocalBounds().reduced(0, pinSize / 2);
    setPluginBtn.setBounds(box.getX() + 3, box.getCentreY() - 10, 20, 20);
    passPluginBtn.setBounds(box.getRight() - 23, box.getCentreY() - 10, 20, 20);
    for (bool isInput : {true, false})
    {
        int count = 0;
        for (auto* pin : pins)
            count += pin->isInput == isInput;
        int index = 0;
        for (auto* pin : pins)
            if (pin->isInput == isInput)
            {
                // Spaces the pins evenly: two pins in a width of 150 have their centres at 50 and
                // 100, so they start at 42 and 92.
                const int x = juce::roundToInt(getWidth() * (index + 1) / double(count + 1)) - pinSize / 2;
                pin->setBounds(x, isInput ? 0 : getHeight() - pinSize, pinSize, pinSize);
                ++index;
            }
    }
}

juce::PopupMenu FilterComponent::createMenu() const
{
    juce::PopupMenu menu;
    menu.addItem(deleteItem, utf8("删除"));
    menu.addItem(disconnectItem, utf8("断开所有连接"));
    menu.addItem(bypassItem, "BYPASS");
    // The editor entry is offered just for plug-ins that have an editor.
    if (auto n = getNode(); n != nullptr && n->getProcessor()->hasEditor())
    {
        menu.addSeparator();
        menu.addItem(showEditorItem, utf8("显示插件界面"));
    }
    return menu;
}

void FilterComponent::runMenuItem(int item)
{
    // The node may have gone since the menu opened. This counted reference also keeps it alive
    // until the method returns, even when it is deleted below.
    auto n = getNode();
    if (n == nullptr)
        return;
    auto& graph = editor.graph();
    switch (item)
    {
        case deleteItem:
            graph.graph.removeNode(node); // deletes this box through the graph's change message
            break;
        case disconnectItem: graph.graph.disconnectNode(node); break;
        case bypassItem:
            n->setBypassed(!n->isBypassed());
            showBypassColour();
            break;
        case showEditorItem: graph.showWindow(node, PluginWindowType::Normal); break;
        default: break;
    }
}

void FilterComponent::mouseDown(const juce::MouseEvent& e)
{
    // Kept in screen coordinates, because the box itself moves during the drag.
    originalPosition = localPointToGlobal(juce::Point<int>());
    toFront(true);
    // The menu outlives this call, so the box may be deleted while it is open; the safe pointer
    // then becomes null. Item 0 means the menu was dismissed.
    if (e.mods.isPopupMenu())
        createMenu().showMenuAsync({}, [safe = juce::Component::SafePointer<FilterComponent>(this)](int item) {
            if (safe != nullptr && item != 0)
                safe->runMenuItem(item);
        });
}

void FilterComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    auto position = originalPosition + e.getOffsetFromDragStart();
    if (auto* parent = getParentComponent())
        position = parent->getLocalPoint(nullptr, position);
    // Moves from the corner to the centre, which is what the graph stores. In an 800 by 600
    // editor, a corner at (325, 270) gives (400, 300), stored as (0.5, 0.5).
    position += getLocalBounds().getCentre();
    editor.graph().setNodePosition(node, {position.x / double(editor.getWidth()), position.y / double(editor.getHeight())});
    editor.updateComponents();
}

void FilterComponent::mouseUp(const juce::MouseEvent& e)
{
    // The document is marked as changed once, when the drag ends, and not at each mouse move. A
    // double click without a drag opens the plug-in's window.
    if (e.mouseWasDraggedSinceMouseDown())
        editor.graph().setChangedFlag(true);
    else if (e.getNumberOfClicks() == 2 && !e.mods.isPopupMenu())
        runMenuItem(showEditorItem);
}

} // namespace sonaro
