/*
 * Runs one plug-in instance across three threads. start() loads the plug-in, then launches a
 * control thread that reads one socket message at a time into handle(), and an audio thread if the
 * load worked. handle() passes most plug-in calls to the message thread and waits for them, then
 * replies under the id of the request. prepareLock keeps preparing and releasing apart from
 * processBlock, and writeLock is shared by replies and the plug-in's own parameter reports, which
 * leave from other threads.
 */
#include "BridgeServer.h"

#include "rack/bridge/BridgeHandoff.h"

#include <cstdlib>

namespace sonaro::bridge
{

namespace
{
// Set while the host's own change is applied: the plug-in's echo of it is not sent back.
thread_local bool applyingHostChange = false;
} // namespace

// Closing the window only hides it, so the plug-in's view survives and showEditor() can bring the
// same window back. hideEditor() destroys both.
class BridgeServer::EditorWindow final : public juce::DocumentWindow
{
public:
    EditorWindow(juce::AudioProcessorEditor* editor, const juce::String& title)
        : juce::DocumentWindow(title, juce::Colours::darkgrey, juce::DocumentWindow::closeButton | juce::DocumentWindow::minimiseButton)
    {
        setUsingNativeTitleBar(true);
        // The window takes ownership of the view and sizes itself to it, which is why the centring
        // below can use the window's own width and height.
        setContentOwned(editor, true);
        setResizable(editor->isResizable(), false);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
        toFront(true);
    }
    void closeButtonPressed() override { setVisible(false); }
};

BridgeServer::BridgeServer(SharedBlock& b, int s, juce::String file) : block(b), socket(s), pluginFile(std::move(file)) {}

// The quit flag ends audioLoop() between two blocks, so the join waits for the current one at
// most. The control thread leaves its loop only on a quit message or a failed read, so joining it
// here could wait on the host.
BridgeServer::~BridgeServer()
{
    block.quit.store(1);
    if (audio.joinable())
        audio.join();
    if (control.joinable())
        control.detach();
}

void BridgeServer::start()
{
    // Loading comes before either thread exists, so both see a settled plugin and loadError. After
    // a failed load the control thread still runs, and the host can learn the reason through
    // describe.
    load();
    control = std::thread([this] { controlLoop(); });
    if (plugin != nullptr)
        audio = std::thread([this] { audioLoop(); });
}

void BridgeServer::load()
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, pluginFile);
    if (types.isEmpty())
    {
        loadError = "no VST 2 plug-in in " + pluginFile;
        return;
    }
    // The rate and block size here are only starting values; Op::prepare brings the host's own.
    plugin = format.createInstanceFromDescription(*types[0], 44100.0, 512, loadError);
    if (plugin == nullptr)
        return;
    for (auto* parameter : plugin->getParameters())
        parameter->addListener(this);
}

PluginState BridgeServer::describe() const
{
    PluginState state;
    state.loaded = plugin != nullptr;
    state.error = loadError;
    // A failed load yields just loaded = false and the error text, because everything below needs
    // the instance.
    if (plugin == nullptr)
        return state;
    juce::PluginDescription description;
    plugin->fillInPluginDescription(description);
    state.name = plugin->getName();
    state.manufacturer = description.manufacturerName;
    state.version = description.version;
    if (const auto xml = description.createXml())
        state.descriptionXml = xml->toString(juce::XmlElement::TextFormat().singleLine());
    state.numInputs = plugin->getTotalNumInputChannels();
    state.numOutputs = plugin->getTotalNumOutputChannels();
    state.latency = plugin->getLatencySamples();
    state.tailSeconds = plugin->getTailLengthSeconds();
    state.hasEditor = plugin->hasEditor();
    // The list keeps the plug-in's parameter order, so a position in it is the index that
    // setParameter and parameterChanged carry.
    for (auto* parameter : plugin->getParameters())
    {
        ParameterState p;
        p.name = parameter->getName(256);
        p.label = parameter->getLabel();
        p.value = parameter->getValue();
        p.text = parameter->getCurrentValueAsText();
        p.defaultValue = parameter->getDefaultValue();
        p.numSteps = parameter->getNumSteps();
        p.discrete = parameter->isDiscrete();
        state.parameters.push_back(p);
    }
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        state.programs.add(plugin->getProgramName(i));
    state.currentProgram = plugin->getCurrentProgram();
    return state;
}

// Needs a loaded plug-in. It reads just what a new state or program can change, in the same
// parameter order as describe().
ParameterValues BridgeServer::values() const
{
    ParameterValues result;
    for (auto* parameter : plugin->getParameters())
    {
        result.values.push_back(parameter->getValue());
        result.texts.add(parameter->getCurrentValueAsText());
    }
    result.currentProgram = plugin->getCurrentProgram();
    return result;
}

void BridgeServer::controlLoop()
{
    Message message;
    while (readMessage(socket, message))
    {
        if (message.op == Op::quit)
            break;
        handle(message);
    }
    // The host is gone or done with us: nothing of the plug-in is worth waiting for.
    std::_Exit(0);
}

// The lock keeps a reply from mixing on the socket with a parameterChanged message written by
// another thread.
void BridgeServer::reply(std::uint32_t id, const juce::MemoryBlock& payload)
{
    const std::lock_guard<std::mutex> guard(writeLock);
    writeMessage(socket, Message{Op::reply, id, payload});
}

// Blocks until the job has run. That is why the address of the local job can be passed as plain
// data, and why callers may capture their own locals by reference.
void BridgeServer::onMessageThread(std::function<void()> job)
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* data) -> void* {
            (*static_cast<std::function<void()>*>(data))();
            return nullptr;
        },
        &job);
}

void BridgeServer::handle(const Message& message)
{
    // The stream reads the payload in place without copying it, and fields must be read in the
    // order the host wrote them.
    juce::MemoryInputStream in(message.payload, false);
    // Answered before the check for a plug-in, so that a failed load can be reported too.
    if (message.op == Op::describe)
    {
        PluginState state;
        onMessageThread([&] { state = describe(); });
        reply(message.id, encode(state));
        return;
    }
    if (plugin == nullptr)
    {
        reply(message.id, {});
        return;
    }
    switch (message.op)
    {
    case Op::prepare:
    {
        const double rate = in.readDouble();
        const int size = in.readInt();
        {
            // Runs on the control thread; the lock makes the audio thread wait until preparation
            // is complete. The size is clamped, so a request for 0 samples prepares for 1.
            const std::lock_guard<std::mutex> guard(prepareLock);
            plugin->prepareToPlay(rate, juce::jlimit(1, SharedBlock::maxSamples, size));
            prepared = true;
        }
        reply(message.id, {});
        break;
    }
    case Op::release:
    {
        const std::lock_guard<std::mutex> guard(prepareLock);
        plugin->releaseResources();
        prepared = false;
        break;
    }
    case Op::setParameter:
    {
        const int index = in.readInt();
        const float value = in.readFloat();
        onMessageThread([&] {
            // JUCE's array gives null for an index out of range, so such a change is dropped.
            if (auto* parameter = plugin->getParameters()[index])
            {
                applyingHostChange = true;
                parameter->setValue(value);
                applyingHostChange = false;
            }
        });
        break;
    }
    case Op::getState:
    {
        juce::MemoryBlock state;
        onMessageThread([&] { plugin->getStateInformation(state); });
        reply(message.id, state);
        break;
    }
    case Op::setState:
    {
        ParameterValues after;
        // The values are read in the same job as the change, so nothing else on the message thread
        // can come between them. The flag drops the single reports the plug-in makes meanwhile, as
        // the reply carries every value at once.
        onMessageThread([&] {
            applyingHostChange = true;
            plugin->setStateInformation(message.payload.getData(), static_cast<int>(message.payload.getSize()));
            applyingHostChange = false;
            after = values();
        });
        reply(message.id, encode(after));
        break;
    }
    case Op::setProgram:
    {
        const int index = in.readInt();
        ParameterValues after;
        onMessageThread([&] {
            applyingHostChange = true;
            plugin->setCurrentProgram(index);
            applyingHostChange = false;
            after = values();
        });
        reply(message.id, encode(after));
        break;
    }
    case Op::setProgramName:
    {
        const int index = in.readInt();
        const auto name = in.readString();
        onMessageThread([&] { plugin->changeProgramName(index, name); });
        break;
    }
    case Op::showEditor:
        onMessageThread([this] { showEditor(); });
        break;
    case Op::hideEditor:
        onMessageThread([this] { hideEditor(); });
        break;
    default:
        // An id of 0 marks a message that expects no answer, as in the parameterChanged messages
        // sent from here.
        if (message.id != 0)
            reply(message.id, {});
        break;
    }
}

void BridgeServer::showEditor()
{
    if (editor == nullptr)
        if (auto* view = plugin->createEditorIfNeeded())
            editor = std::make_unique<EditorWindow>(view, plugin->getName());
    if (editor != nullptr)
    {
        editor->setVisible(true);
        editor->toFront(true);
    }
}

void BridgeServer::hideEditor()
{
    editor.reset();
}

// The flag belongs to one thread, so only reports made from inside the host's own call are
// dropped. A change reported by another thread at that moment still goes out, with the index,
// value and display text.
void BridgeServer::parameterValueChanged(int index, float value)
{
    if (applyingHostChange)
        return;
    juce::MemoryOutputStream out;
    out.writeInt(index);
    out.writeFloat(value);
    out.writeString(plugin->getParameters()[index]->getCurrentValueAsText());
    const std::lock_guard<std::mutex> guard(writeLock);
    writeMessage(socket, Message{Op::parameterChanged, 0, out.getMemoryBlock()});
}

void BridgeServer::audioLoop()
{
    juce::MidiBuffer midi;
    // Taken once, when the thread starts. A plug-in with 1 input and 2 outputs needs 2 channels,
    // and a block with fewer is left as it is.
    const int needed = juce::jmax(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    while (block.quit.load(std::memory_order_acquire) == 0)
        serveOneBlock(block, std::chrono::milliseconds(100),
                      [&](float* const* channels, int numChannels, int numSamples) {
                          const std::lock_guard<std::mutex> guard(prepareLock);
                          if (!prepared || numChannels < needed)
                              return;
                          // The buffer wraps the given channel pointers, so the plug-in writes its
                          // output over its input in place. The MIDI buffer is emptied each time
                          // so that events a plug-in leaves in it do not reach the next block.
                          juce::AudioBuffer<float> buffer(channels, numChannels, numSamples);
                          midi.clear();
                          plugin->processBlock(buffer, midi);
                      });
}

} // namespace sonaro::bridge
