/*
 * Ties the rack's document, its plug-in list and its commands together in one window. The
 * constructor restores the list and window position from the settings, and later list changes are
 * written back through the change callback. Key presses reach perform() through the command
 * manager and act on the document's graph. For the background menu, addPluginItems() must run
 * before chosenType(), which reads the result against the types remembered there.
 */
#include "rack/MainHostWindow.h"

#include "settings/MyMessage.h"

namespace sonaro
{

namespace
{
constexpr int effectChosen = 3;
constexpr int currentEffectName = 37;

// Null when the window was made without properties; the callers then skip loading and storing, so
// the rack also works without settings.
juce::PropertiesFile* settingsOf(juce::ApplicationProperties* properties)
{
    return properties != nullptr ? properties->getUserSettings() : nullptr;
}
} // namespace

/** "Available Plugins": JUCE's plug-in list editor on the second list. */
class MainHostWindow::PluginListWindow : public juce::DocumentWindow
{
public:
    PluginListWindow(MainHostWindow& o, juce::AudioPluginFormatManager& formats)
        : juce::DocumentWindow("Available Plugins", juce::Colours::darkgrey,
                               juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
          owner(o)
    {
        auto* settings = settingsOf(owner.properties);
        const auto crashList = settings != nullptr
                                   ? settings->getFile().getSiblingFile("RecentlyCrashedPluginsList")
                                   : juce::File();
        // The editor works on the owner's list itself, not on a copy, so edits made here reach the
        // owner's change callback and are stored.
        setContentOwned(new juce::PluginListComponent(formats, owner.knownPluginList, crashList, settings, true),
                        true);
        setResizable(true, false);
        setResizeLimits(300, 400, 800, 1500);
        setTopLeftPosition(60, 60);
        // Comes after the default position of 60, 60, so a stored position wins and an empty
        // setting leaves the default.
        if (settings != nullptr)
            restoreWindowStateFromString(settings->getValue("listWindowPos"));
        setUsingNativeTitleBar(true);
        setVisible(true);
    }

    // The state must be read while the window still exists. The list component goes next, while
    // the owner's list it refers to is still alive.
    ~PluginListWindow() override
    {
        if (auto* settings = settingsOf(owner.properties))
            settings->setValue("listWindowPos", getWindowStateAsString());
        clearContentComponent();
    }

    // This destroys the window from within its own method, so nothing may touch its members
    // afterwards.
    void closeButtonPressed() override { owner.pluginListWindow.reset(); }

private:
    MainHostWindow& owner;
};

MainHostWindow::MainHostWindow(const RackFolders& folders, juce::ApplicationProperties* props, RackPrompts& prompts,
                               juce::MessageListener& page)
    : juce::DocumentWindow("Sonaro rack", juce::Colours::darkgrey, 0, false), properties(props), rackPage(page)
{
    setName("MainHostWindow");
    setTitleBarHeight(0);
    setResizable(false, false);

    graphHolder = std::make_unique<GraphDocumentComponent>(folders, properties, prompts, *this);
    graphHolder->editor().setPluginMenu(this);
    // Non-owned, because graphHolder keeps the ownership; the window would otherwise delete the
    // document a second time.
    setContentNonOwned(graphHolder.get(), false);

    if (auto* settings = settingsOf(properties))
    {
        // This replaces the list's contents, so the built-in types have to be added after it. A
        // built-in type already in the stored list is updated by addType() instead of being listed
        // twice.
        if (auto xml = settings->getXmlValue("pluginList"))
            knownPluginList.recreateFromXml(*xml);
        // The fallback 3 is sortByManufacturer, the same as the member's initial value.
        sortMethod = juce::KnownPluginList::SortMethod(settings->getIntValue("pluginSortMethod", 3));
        // JUCE places a restored window on a display: without one there is nothing to
        // restore onto (and JUCE would dereference the missing display).
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            restoreWindowStateFromString(settings->getValue("mainWindowPos"));
    }
    for (const auto& type : internalTypes.getAllTypes())
        knownPluginList.addType(type);
    // Registered after the list is filled, so loading it does not cause it to be written straight
    // back.
    knownPluginList.addChangeListener(this);

    commandManager.registerAllCommandsForTarget(this);
    commandManager.setFirstCommandTarget(this);
    addKeyListener(commandManager.getKeyMappings());
    setWantsKeyboardFocus(true);
}

// The order matters. The list window uses the plug-in list and the formats held by the document,
// so it goes first. The content pointer is cleared before graphHolder deletes the component it
// points to.
MainHostWindow::~MainHostWindow()
{
    pluginListWindow.reset();
    knownPluginList.removeChangeListener(this);
    if (auto* settings = settingsOf(properties))
        settings->setValue("mainWindowPos", getWindowStateAsString());
    removeKeyListener(commandManager.getKeyMappings());
    clearContentComponent();
    graphHolder.reset();
}

void MainHostWindow::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    // Code 3 is passed down as the same object. Other codes go up in a new message that keeps the
    // number, texts and point but replaces the code with 37; the old code is lost.
    if (m->code == effectChosen)
        graphHolder->handleMessage(message);
    else
        rackPage.postMessage(new MyMessage(currentEffectName, m->intValue, m->text1, m->text2, m->point));
}

void MainHostWindow::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == &knownPluginList)
        if (auto* settings = settingsOf(properties))
            if (auto xml = knownPluginList.createXml())
            {
                settings->setValue("pluginList", xml.get());
                // Puts the list on disk with this change instead of leaving it to a later save of
                // the settings.
                properties->saveIfNeeded();
            }
}

// A new command needs an entry here, a case in getCommandInfo() and a case in perform().
void MainHostWindow::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    ids.addArray({newFile, open, save, saveAs, showPluginListEditor, allWindowsForward});
}

void MainHostWindow::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const juce::String category = "General";
    switch (id)
    {
        case newFile:
            info.setInfo("New", "Creates a new filter graph file", category, 0);
            info.defaultKeypresses.add(juce::KeyPress('n', juce::ModifierKeys::commandModifier, 0));
            break;
        case open:
            info.setInfo("Open...", "Opens a filter graph file", category, 0);
            info.defaultKeypresses.add(juce::KeyPress('o', juce::ModifierKeys::commandModifier, 0));
            break;
        case save:
            info.setInfo("Save", "Saves the current graph to a file", category, 0);
            info.defaultKeypresses.add(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0));
            break;
        case saveAs:
            info.setInfo("Save As...", "Saves a copy of the current graph to a file", category, 0);
            info.defaultKeypresses.add(
                juce::KeyPress('s', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::commandModifier, 0));
            break;
        case showPluginListEditor:
            info.setInfo("Edit the list of available plug-Ins...", {}, category, 0);
            info.addDefaultKeypress('p', juce::ModifierKeys::commandModifier);
            break;
        case allWindowsForward:
            info.setInfo("All Windows Forward", "Bring all plug-in windows forward", category, 0);
            info.addDefaultKeypress('w', juce::ModifierKeys::commandModifier);
            break;
        default: break;
    }
}

// True means the command was recognised, not that it succeeded: a cancelled Open or a failed Save
// also returns true.
bool MainHostWindow::perform(const InvocationInfo& info)
{
    auto& graph = graphHolder->graph();
    switch (info.commandID)
    {
        case newFile:
            // savedOk also comes back when nothing had changed or the user chose to discard the
            // changes. On cancel or a failed save the current graph stays as it is.
            if (graph.saveIfNeededAndUserAgrees() == juce::FileBasedDocument::savedOk)
                graph.newDocument();
            return true;
        case open:
            if (graph.saveIfNeededAndUserAgrees() == juce::FileBasedDocument::savedOk)
                graph.loadFromUserSpecifiedFile(true);
            return true;
        case save: graph.save(true, true); return true;
        // The empty file makes JUCE ask the user for a name; the flags ask for a warning before
        // overwriting and a message on failure.
        case saveAs: graph.saveAs({}, true, true, true); return true;
        case showPluginListEditor: showPluginListWindow(); return true;
        case allWindowsForward:
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                juce::Desktop::getInstance().getComponent(i)->toFront(false);
            return true;
        default: return false;
    }
}

// Made on first use and destroyed on closing, so reopening builds a new window that reads its
// stored position again.
void MainHostWindow::showPluginListWindow()
{
    if (pluginListWindow == nullptr)
        pluginListWindow = std::make_unique<PluginListWindow>(*this, graphHolder->pluginList().formats());
    pluginListWindow->toFront(true);
}

void MainHostWindow::addPluginItems(juce::PopupMenu& menu)
{
    int id = 1;
    for (const auto& type : internalTypes.getAllTypes())
    {
        bool present = false;
        // Nodes are matched by processor name, so a built-in type already in the graph is shown
        // disabled in this part of the menu.
        for (auto* node : graphHolder->graph().graph.getNodes())
            present = present || node->getProcessor()->getName() == type.name;
        menu.addItem(id++, type.name + " (" + type.pluginFormatName + ")", !present);
    }
    menu.addSeparator();
    // A copy is kept because the menu result is an index into it; the live list may change before
    // the user chooses.
    menuTypes = knownPluginList.getTypes();
    juce::KnownPluginList::addToMenu(menu, menuTypes, sortMethod);
}

std::optional<juce::PluginDescription> MainHostWindow::chosenType(int menuResult)
{
    const auto& internal = internalTypes.getAllTypes();
    // Built-in ids are positions plus one: with five types, 4 gives index 3, "Reverb". A dismissed
    // menu gives 0, which matches neither range and ends as nullopt.
    if (menuResult >= 1 && menuResult <= internal.size())
        return internal[menuResult - 1];
    const int index = juce::KnownPluginList::getIndexChosenByMenu(menuTypes, menuResult);
    if (index >= 0 && index < menuTypes.size())
        return menuTypes[index];
    return std::nullopt;
}

} // namespace sonaro
