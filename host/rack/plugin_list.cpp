/*
 * Lists the known plug-ins and keeps that list up to date by scanning a folder in the background.
 * The constructor reads the stored list or, failing that, starts a scan. rescan() locks the button
 * and the list box and starts ScanThread, which ends by posting a message; handleMessage() unlocks
 * them on the message thread. Rows leave here as numbers counted from 1, and typeForRow() takes
 * them back in that form.
 */
#include "rack/plugin_list.h"

#include "rack/ChildProcessScanner.h"
#include "rack/InternalPluginFormat.h"
#include "settings/Utf8.h"
#include "settings/MyMessage.h"

namespace sonaro
{

namespace
{
// The code ScanThread posts and handleMessage() waits for.
constexpr int scanFinished = 38;
}

/** The list box's rows: the rack list's types by name. */
class plugin_list::Model : public juce::ListBoxModel
{
public:
    explicit Model(plugin_list& o) : owner(o) {}

    int getNumRows() override { return owner.list.getNumTypes(); }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        // Works on a copy, so the range check and the name below agree even if a scan changes the
        // list meanwhile.
        const auto types = owner.list.getTypes();
        if (row < 0 || row >= types.size())
            return;
        if (selected)
            g.fillAll(owner.findColour(juce::TextEditor::highlightColourId));
        g.setColour(owner.findColour(juce::Label::textColourId));
        g.setFont(float(height) * 0.7f);
        g.drawText(types[row].name, 5, 0, width - 5, height, juce::Justification::centredLeft);
    }

    // Numbers count from 1, as typeForRow() expects: rows 0 and 2 become "1, 3".
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override
    {
        juce::StringArray numbers;
        for (int i = 0; i < rows.size(); ++i)
            numbers.add(juce::String(rows[i] + 1));
        return numbers.joinIntoString(", ");
    }

private:
    plugin_list& owner;
};

/** "scan plin thread": one scan of the plug-in folder, then message 38. */
class plugin_list::ScanThread : public juce::Thread
{
public:
    explicit ScanThread(plugin_list& o) : juce::Thread("scan plin thread"), owner(o) {}

    void run() override
    {
        owner.scanning = true;
        // Set before the scan begins, so the list checks plug-in files through this scanner; the
        // list owns it.
        owner.list.setCustomScanner(
            std::make_unique<ChildProcessScanner>(owner.setup.scannerExecutable, owner.setup.scanTimeLimitMs));
        // Scans with the first registered format only, so the order in which the constructor adds
        // formats matters.
        PluginFolderScan::run(owner.list, *owner.formatManager.getFormat(0), owner.setup.paths);
        // Cleared before posting, so the handler already finds the scan marked as over.
        owner.scanning = false;
        owner.postMessage(new MyMessage(scanFinished));
    }

private:
    plugin_list& owner;
};

plugin_list::plugin_list(juce::KnownPluginList& l, Setup s, RackPrompts& p)
    : list(l), setup(std::move(s)), prompts(p), model(std::make_unique<Model>(*this)),
      thread(std::make_unique<ScanThread>(*this))
{
    setName("plugin_list");
    formatManager.addDefaultFormats();
    // The manager takes ownership. Added after the default formats, so that it does not take index
    // 0 from them.
    formatManager.addFormat(new InternalPluginFormat());

    rescanButton.setButtonText(utf8("重新扫描"));
    importButton.setButtonText(utf8("导入VST插件..."));
    title.setText(utf8("VST插件列表:"), juce::dontSendNotification);
    rescanButton.onClick = [this] { rescan(); };
    importButton.onClick = [this] { importPlugins(); };
    listBox.setModel(model.get());
    listBox.setMultipleSelectionEnabled(true);
    listBox.setName("plugins");
    for (auto* c : std::initializer_list<juce::Component*>{&rescanButton, &importButton, &title, &listBox})
        addAndMakeVisible(c);

    if (PluginFolderScan::readList(list, setup.paths.listFile))
        listBox.updateContent(); // the box counted its rows when it got its model
    else
        rescan();
}

plugin_list::~plugin_list()
{
    // A scan in progress ends with the child process it is waiting for.
    thread->signalThreadShouldExit();
    // JUCE forces a thread to end when this wait runs out, so it exceeds the time limit given to
    // the scanner: a limit of 30000 ms waits up to 35000.
    thread->stopThread(setup.scanTimeLimitMs + 5000);
    // The model is about to be destroyed, so the box must let go of it.
    listBox.setModel(nullptr);
}

void plugin_list::rescan()
{
    // One scan at a time: a request during a scan does nothing.
    if (thread->isThreadRunning())
        return;
    rescanButton.setButtonText(utf8("正在扫描..."));
    rescanButton.setEnabled(false);
    // Stays disabled until the finishing message arrives.
    listBox.setEnabled(false);
    thread->startThread();
}

void plugin_list::importPlugins()
{
    const auto files = prompts.askOpenFiles(utf8("请选择VST插件,如果有多个文件,请一并选择"));
    if (files.isEmpty())
        return;
    // Creates the folder if it is missing, since the copies need it to exist.
    setup.paths.pluginFolder.createDirectory();
    for (const auto& file : files)
        file.copyFileTo(setup.paths.pluginFolder.getChildFile(file.getFileName()));
    rescan();
}

// Takes the numbers of the drag text, not list box rows. With three types, 1 gives types[0] and 3
// gives types[2], while 0 and 4 give nothing.
std::optional<juce::PluginDescription> plugin_list::typeForRow(int row) const
{
    const auto types = list.getTypes();
    if (row < 1 || row > types.size())
        return std::nullopt;
    return types[row - 1];
}

void plugin_list::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId).darker(0.1f));
}

void plugin_list::resized()
{
    rescanButton.setBounds(0, 0, 150, 30);
    importButton.setBounds(0, 30, 150, 30);
    title.setBounds(0, 60, 150, 20);
    // Starts below the two buttons and the title (30 + 30 + 20) and never gets a negative height.
    listBox.setBounds(0, 80, 150, juce::jmax(0, getHeight() - 80));
}

void plugin_list::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr || m->code != scanFinished)
        return;
    // The message can arrive just before run() returns. Waiting lets the thread end, so that an
    // immediate new rescan() is not turned away as still running.
    thread->waitForThreadToExit(1000);
    rescanButton.setButtonText(utf8("重新扫描"));
    rescanButton.setEnabled(true);
    listBox.setEnabled(true);
    // The scan may have changed the number of types, so the box has to count its rows again.
    listBox.updateContent();
    listBox.repaint();
}

} // namespace sonaro
