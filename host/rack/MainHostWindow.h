#pragma once

#include "rack/GraphDocumentComponent.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The rack window, embedded in the rack page without title or menu bar:
    its content is the GraphDocumentComponent. It keeps a second plug-in
    list (application property "pluginList", with the built-in types) for
    the editor's background menu and the "Available Plugins" window, and
    answers the commands New, Open..., Save, Save As..., the plug-in list and
    All Windows Forward through their keys while it has the focus.
    Message 3 goes down to the document; every other message from the
    document goes up to the rack page as 37. Message thread. */
class MainHostWindow : public juce::DocumentWindow,
                       public juce::MessageListener,
                       public juce::ApplicationCommandTarget,
                       public GraphEditorPanel::PluginMenu,
                       private juce::ChangeListener
{
public:
    enum CommandIDs
    {
        open = 0x30000,
        save = 0x30001,
        saveAs = 0x30002,
        newFile = 0x30003,
        showPluginListEditor = 0x30100,
        allWindowsForward = 0x30400,
    };

    MainHostWindow(const RackFolders& folders, juce::ApplicationProperties* properties, RackPrompts& prompts,
                   juce::MessageListener& rackPage);
    ~MainHostWindow() override;

    GraphDocumentComponent& document() { return *graphHolder; }
    juce::KnownPluginList& menuList() { return knownPluginList; }
    juce::ApplicationCommandManager& commands() { return commandManager; }

    void handleMessage(const juce::Message& message) override;
    void closeButtonPressed() override {}

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& ids) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

    void addPluginItems(juce::PopupMenu& menu) override;
    std::optional<juce::PluginDescription> chosenType(int menuResult) override;

private:
    class PluginListWindow;

    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void showPluginListWindow();

    juce::ApplicationProperties* properties;
    juce::MessageListener& rackPage;
    juce::ApplicationCommandManager commandManager;
    InternalPluginFormat internalTypes;
    juce::KnownPluginList knownPluginList;
    juce::KnownPluginList::SortMethod sortMethod = juce::KnownPluginList::sortByManufacturer;
    std::unique_ptr<GraphDocumentComponent> graphHolder;
    std::unique_ptr<PluginListWindow> pluginListWindow;
    juce::Array<juce::PluginDescription> menuTypes;
};

} // namespace sonaro
