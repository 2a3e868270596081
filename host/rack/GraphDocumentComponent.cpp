/*
 * Builds the rack page and carries commands between its parts. The constructor wires plug-in list,
 * graph editor, windows and rack together; from then on the buttons act on the shared graph, an
 * incoming message loads an effect, and a timer feeds the status bar. Replies to the outside go up
 * as posted messages, errors to the prompts. Much here depends on order: the editor reads the
 * plug-in list through a callback, and the graph holds a pointer to the windows, so both links are
 * made and undone in a fixed sequence.
 */
#include "rack/GraphDocumentComponent.h"

#include "settings/Utf8.h"
#include "settings/MyMessage.h"

namespace sonaro
{

namespace
{
constexpr int effectChosen = 3;
// Sent upwards with the effect's category and name as text, as in "人声/我的混响".
constexpr int currentEffectName = 37;

// Missing properties or missing user settings count as single precision, so a page can be built
// with a null pointer here.
bool doublePrecision(juce::ApplicationProperties* properties)
{
    return properties != nullptr && properties->getUserSettings() != nullptr
           && properties->getUserSettings()->getBoolValue("doublePrecisionProcessing", false);
}
} // namespace

GraphDocumentComponent::GraphDocumentComponent(const RackFolders& f, juce::ApplicationProperties* properties,
                                               RackPrompts& p, juce::MessageListener& listener)
    : folders(f),
      prompts(p),
      up(listener),
      art(folders.images()),
      effectRack(folders.vst(), properties, doublePrecision(properties))
{
    setName("GraphDocumentComponent");
    // The graph keeps this pointer, so the destructor must clear it before the windows go.
    graph().setWindows(&windows);
    plugins = std::make_unique<plugin_list>(knownPlugins, plugin_list::Setup{folders.scanPaths(), folders.scanner()},
                                            prompts);
    // The plug-in list has to exist before a row can be dropped, because the callback dereferences
    // it without a check.
    graphPanel = std::make_unique<GraphEditorPanel>(graph(), art, folders.effects(),
                                                    [this](int row) { return plugins->typeForRow(row); });
    graphPanel->onEffectProblem = [this](const juce::String& text) { prompts.showMessage(text); };
    // A plug-in whose bridge crashed or hung: told once, in a "提示" box.
    effectRack.failures().onFailure = [this](const PluginFailure& failure) { prompts.showMessage(failure.message()); };

    newButton.setButtonText(utf8("新建效果"));
    saveButton.setButtonText(utf8("保存"));
    saveForOthersButton.setButtonText(utf8("保存给他人使用"));
    newButton.onClick = [this] { newEffect(); };
    saveButton.onClick = [this] { save(); };
    saveForOthersButton.onClick = [this] { saveForOthers(); };
    statusBar.setColour(juce::Label::backgroundColourId, juce::Colours::black.withAlpha(0.3f));
    // A size may be set only after this point: resized() dereferences both the list and the
    // editor.
    for (auto* c : std::initializer_list<juce::Component*>{&newButton, &saveButton, &saveForOthersButton,
                                                           plugins.get(), graphPanel.get(), &statusBar})
        addAndMakeVisible(c);
    startTimer(100);
}

GraphDocumentComponent::~GraphDocumentComponent()
{
    // Takes the links apart in reverse: no more ticks, then the graph lets go of the windows
    // before they close, and the editor goes before the list its callback reads. The rack outlives
    // all this as a member, so the editor can still unregister from the graph.
    stopTimer();
    graph().setWindows(nullptr);
    windows.closeAllWindows();
    graphPanel.reset();
    plugins.reset();
}

void GraphDocumentComponent::newEffect()
{
    graph().newDocument();
    // Set after newDocument(), so that a fresh effect counts as unsaved from the start.
    graph().setChangedFlag(true);
    up.postMessage(new MyMessage(currentEffectName, 0, utf8("[新建效果]")));
}

void GraphDocumentComponent::save()
{
    // A graph that already has a file is written there without a dialog. A failed write leaves the
    // changed flag as it was.
    if (graph().getFile() != juce::File())
    {
        if (const auto result = graph().saveDocument(graph().getFile()); result.failed())
            prompts.showMessage(result.getErrorMessage());
        else
            graph().setChangedFlag(false);
        return;
    }
    const EffectLibrary library(folders.effects());
    const auto target = prompts.askSaveTarget(library.categories(), saveButton.getScreenPosition()
                                                                        + juce::Point<int>(0, saveButton.getHeight()));
    const auto file = library.fileFor(target);
    // An empty target or one the library gives no file for ends the save before the graph is
    // touched.
    if (target.isEmpty() || file == juce::File())
        return;
    graph().setFile(file);
    if (const auto result = graph().saveDocument(file); result.failed())
    {
        prompts.showMessage(result.getErrorMessage());
        return;
    }
    graph().setChangedFlag(false);
    // The name goes up only after a successful first write; later saves keep the same name and
    // post nothing.
    up.postMessage(new MyMessage(currentEffectName, 0, target));
}

void GraphDocumentComponent::saveForOthers()
{
    // Unlike save(), this calls neither setFile() nor setChangedFlag(), and it posts no name.
    // Whatever extension was typed is replaced by the effect suffix.
    const auto file = prompts.askSaveFile(folders.effects(), graph().getDocumentTitle());
    if (file == juce::File())
        return;
    if (const auto result = graph().saveDocument(file.withFileExtension(FilterGraph::fileSuffix)); result.failed())
        prompts.showMessage(result.getErrorMessage());
}

void GraphDocumentComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void GraphDocumentComponent::resized()
{
    // At 900 x 600 the list gets 150 x 560, the editor 750 x 580 and the status bar the 20 pixels
    // below it. The jmax calls keep sizes from going negative in a tiny window.
    newButton.setBounds(0, 0, 75, 20);
    saveButton.setBounds(75, 0, 75, 20);
    saveForOthersButton.setBounds(0, 20, 150, 20);
    plugins->setBounds(0, 40, 150, juce::jmax(0, getHeight() - 40));
    graphPanel->setBounds(150, 0, juce::jmax(0, getWidth() - 150), juce::jmax(0, getHeight() - 20));
    statusBar.setBounds(150, getHeight() - 20, juce::jmax(0, getWidth() - 150), 20);
}

void GraphDocumentComponent::handleMessage(const juce::Message& message)
{
    if (const auto* m = dynamic_cast<const MyMessage*>(&message); m != nullptr && m->code == effectChosen)
        graphPanel->loadChosenEffect(m->text1);
}

void GraphDocumentComponent::timerCallback()
{
    juce::String tip;
    // Only components inside this page count; over anything else the tip stays empty, which clears
    // the bar.
    if (auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse())
        if (auto* client = dynamic_cast<juce::TooltipClient*>(under); client != nullptr && isParentOf(under))
            tip = client->getTooltip();
    if (tip != statusBar.getText())
        statusBar.setText(tip, juce::dontSendNotification);
}

} // namespace sonaro
