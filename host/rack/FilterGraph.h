#pragma once

#include "rack/PluginWindowType.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace sonaro
{

/** The current effect: an AudioProcessorGraph of plug-ins with each node's
    place in the rack editor and its window state, kept as an effect file
    (".efx"). Nodes carry the properties "x", "y" (0..1) and, per window
    type, "uiLastX_<T>", "uiLastY_<T>", "uiopen_<T>".

    Message thread only; the audio thread reaches the graph through the
    processor player that drives it. */
class FilterGraph : public juce::FileBasedDocument,
                    private juce::ChangeListener,
                    private juce::AsyncUpdater
{
public:
    using NodeID = juce::AudioProcessorGraph::NodeID;

    /** Whoever shows plug-in windows (the rack's GUI); the graph only asks. */
    class Windows
    {
    public:
        virtual ~Windows() = default;
        /** Opens (or finds) the node's window of this type and brings it to
            the front; built-in nodes never get one. */
        virtual void showWindow(juce::AudioProcessorGraph::Node::Ptr node, PluginWindowType type) = 0;
        virtual void closeWindowsFor(NodeID node) = 0;
        virtual void closeAllWindows() = 0;
    };

    /** formats: not owned (JUCE's default formats and InternalPluginFormat).
        pluginFolder: where VST plug-ins named in effect files are looked for.
        properties: where the recently opened files are kept (may be null). */
    FilterGraph(juce::AudioPluginFormatManager& formats, juce::File pluginFolder,
                juce::ApplicationProperties* properties = nullptr);
    ~FilterGraph() override;

    juce::AudioProcessorGraph graph;

    void setWindows(Windows* windows);

    /** Creates the plug-in asynchronously and adds it at a position (fractions of the editor). */
    void addPlugin(const juce::PluginDescription& description, juce::Point<double> position);
    /** A plug-in made on this thread, added at a position; null when it cannot be made. */
    juce::AudioProcessorGraph::Node::Ptr addPluginNow(const juce::PluginDescription& description,
                                                      juce::Point<double> position, juce::String& error);

    void setNodePosition(NodeID node, juce::Point<double> position);
    juce::Point<double> getNodePosition(NodeID node) const;

    /** Closes all windows, empties the graph and marks the document changed. */
    void clear();
    /** Clears, forgets the file and adds the audio input at (0.5, 0.05) and
        the audio output at (0.5, 0.95). */
    void newDocument();

    std::unique_ptr<juce::XmlElement> createXml() const;
    /** Replaces the graph with the effect the element describes; nodes that
        cannot be made and connections the graph refuses are left out (the
        plug-ins left out are named by getUnavailablePlugins()). */
    void restoreFromXml(const juce::XmlElement& xml);

    /** The plug-ins the last restored effect needs but that could not be made
        (missing from the plug-in folder, failing to load), in file order: the
        plug-in's name, with its file name for a VST ("Resonaut (Resonaut.so)"). */
    const juce::StringArray& getUnavailablePlugins() const { return unavailablePlugins; }
    /** Where VST plug-ins named in effect files are looked for. */
    const juce::File& getPluginFolder() const { return pluginFolder; }

    /** A node's window, shown and brought to the front through the window
        host; nothing happens for built-in nodes. */
    void showWindow(NodeID node, PluginWindowType type);

    /** Called instead of the warning box when a hand-added plug-in cannot be made. */
    std::function<void(const juce::String& error)> onCreateFailure;

    juce::String getDocumentTitle() override;
    juce::Result loadDocument(const juce::File& file) override;
    juce::Result saveDocument(const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened(const juce::File& file) override;

    static constexpr const char* fileSuffix = ".efx";

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;
    void createNodeFromXml(const juce::XmlElement& xml);
    void addConnectionFromXml(const juce::XmlElement& xml);
    juce::PluginDescription resolvePluginPath(juce::PluginDescription description) const;

    juce::AudioPluginFormatManager& formats;
    const juce::File pluginFolder;
    juce::ApplicationProperties* properties;
    Windows* windows = nullptr;
    juce::StringArray unavailablePlugins;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FilterGraph)
    JUCE_DECLARE_NON_COPYABLE(FilterGraph)
};

} // namespace sonaro
