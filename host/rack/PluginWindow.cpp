/*
 * Builds the window for one node and keeps its position and open state in the node's properties.
 * The constructor picks the content by window type, restores the last position and sets the open
 * flag; from then on moved() and closeButtonPressed() keep the properties current. The window
 * holds a counted reference to the node, so the processor that the content refers to outlives that
 * content. Deleting the window is left to the onClose callback.
 */
#include "rack/PluginWindow.h"

namespace sonaro
{

namespace
{
/** The processor's programs; clicking one selects it. */
class ProgramList : public juce::ListBox, private juce::ListBoxModel
{
public:
    explicit ProgramList(juce::AudioProcessor& p) : processor(p)
    {
        setModel(this);
        setSize(400, 300);
        // This calls selectedRowsChanged, which finds the row already current and leaves the
        // processor alone.
        selectRow(processor.getCurrentProgram());
    }

    int getNumRows() override { return processor.getNumPrograms(); }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (selected)
            g.fillAll(findColour(juce::TextEditor::highlightColourId));
        g.setColour(findColour(juce::ListBox::textColourId));
        g.drawText(processor.getProgramName(row), 5, 0, width - 5, height, juce::Justification::centredLeft);
    }

    void selectedRowsChanged(int row) override
    {
        // The row is -1 when nothing is selected. Skipping the current program avoids loading it
        // again, which could discard edited parameter values.
        if (row >= 0 && row != processor.getCurrentProgram())
            processor.setCurrentProgram(row);
    }

private:
    juce::AudioProcessor& processor;
};

/** The node's buses, per direction: name, layout and whether enabled. */
class BusList : public juce::Component
{
public:
    explicit BusList(juce::AudioProcessor& p) : processor(p) { setSize(400, 300); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
        g.setColour(findColour(juce::Label::textColourId));
        int y = 10;
        // y runs on through both passes, so the output section starts below however many input
        // buses were listed.
        for (bool isInput : {true, false})
        {
            g.setFont(16.0f);
            g.drawText(isInput ? "Input Configuration" : "Output Configuration", 10, y, getWidth() - 20, 22,
                       juce::Justification::centredLeft);
            y += 26;
            g.setFont(14.0f);
            for (int i = 0; i < processor.getBusCount(isInput); ++i)
                if (auto* bus = processor.getBus(isInput, i))
                {
                    g.drawText(juce::String(i + 1) + "  Bus Name: " + bus->getName() + "   Channel Layout: "
                                   + bus->getCurrentLayout().getDescription() + "   Enabled: "
                                   + (bus->isEnabled() ? "yes" : "no"),
                               20, y, getWidth() - 30, 20, juce::Justification::centredLeft);
                    y += 22;
                }
            y += 10;
        }
    }

private:
    juce::AudioProcessor& processor;
};
} // namespace

// The base class is initialised before the members, so the title is read from n before n is moved
// into node.
PluginWindow::PluginWindow(juce::AudioProcessorGraph::Node::Ptr n, PluginWindowType t,
                           std::function<void(PluginWindow&)> close)
    : juce::DocumentWindow(n->getProcessor()->getName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                                                              juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      node(std::move(n)),
      type(t),
      onClose(std::move(close))
{
    setSize(400, 300);
    setUsingNativeTitleBar(true);
    // The window owns the content and, through the last argument, takes its size, so the 400 by
    // 300 above gives way to the editor's own size.
    setContentOwned(createContent(*node->getProcessor(), type), true);

    auto& properties = node->properties;
    juce::Random random;
    // A node without a stored position opens at a random one from 0 to 499 on each axis, so that
    // several new windows rarely cover each other exactly.
    const int x = properties.contains(lastXProperty(type)) ? int(properties[lastXProperty(type)]) : random.nextInt(500);
    const int y = properties.contains(lastYProperty(type)) ? int(properties[lastYProperty(type)]) : random.nextInt(500);
    // A change of position calls moved(), which stores it, so a random position is kept for the
    // next opening too.
    setTopLeftPosition(x, y);
    properties.set(openProperty(type), true);
    setVisible(true);
}

PluginWindow::~PluginWindow()
{
    // The editor must go while its processor exists. Left to the base destructor, it would be
    // deleted after the node member had released its reference.
    clearContentComponent();
}

// Returns a new component that the caller must own. Normal falls back to the generic editor both
// when the plug-in reports no editor and when creating one yields null.
juce::Component* PluginWindow::createContent(juce::AudioProcessor& processor, PluginWindowType type)
{
    switch (type)
    {
        case PluginWindowType::Normal:
            if (processor.hasEditor())
                if (auto* editor = processor.createEditorIfNeeded())
                    return editor;
            return new juce::GenericAudioProcessorEditor(processor);
        case PluginWindowType::Generic: return new juce::GenericAudioProcessorEditor(processor);
        case PluginWindowType::Programs: return new ProgramList(processor);
        case PluginWindowType::IO: return new BusList(processor);
    }
    return nullptr;
}

void PluginWindow::moved()
{
    node->properties.set(lastXProperty(type), getX());
    node->properties.set(lastYProperty(type), getY());
}

void PluginWindow::closeButtonPressed()
{
    // The flag is cleared here and not in the destructor, so a window deleted in another way
    // leaves its node marked as open.
    node->properties.set(openProperty(type), false);
    // Kept as the last step, because the callback may delete this window and its members must not
    // be touched afterwards.
    if (onClose)
        onClose(*this); // deletes this window
}

} // namespace sonaro
