/*
 * Makes a plug-in in a bridge process and stands in for it in the host. create() starts the
 * process, asks for its description over the bare socket, builds the instance from the answer and
 * only then hands the process to a connection. After that, parameter changes are posted without
 * waiting, while programs and state are calls that wait for a reply, and audio goes through the
 * shared block. Replies and events come back through Parameter::update. The health state decides
 * whether processBlock still uses the bridge; once it has left running, nothing here sets it back.
 */
#include "rack/bridge/BridgedPluginInstance.h"

#include "settings/Utf8.h"

namespace sonaro
{

using bridge::Op;

// Keeps a local copy of one parameter, so that reading it needs no trip to the bridge. The host's
// changes go out through setValue and the bridge's come in through update. The value is atomic,
// while the text, a string, needs the lock.
class BridgedPluginInstance::Parameter final : public juce::AudioPluginInstance::HostedParameter
{
public:
    Parameter(BridgedPluginInstance& o, int i, const bridge::ParameterState& state)
        : owner(o), index(i), info(state), value(state.value), text(state.text)
    {
    }

    float getValue() const override { return value.load(std::memory_order_relaxed); }
    void setValue(float newValue) override
    {
        value.store(newValue, std::memory_order_relaxed);
        owner.sendParameter(index, newValue);
    }
    float getDefaultValue() const override { return info.defaultValue; }
    juce::String getName(int maximumLength) const override { return info.name.substring(0, maximumLength); }
    juce::String getLabel() const override { return info.label; }
    juce::String getText(float forValue, int maximumLength) const override
    {
        // The plug-in's own wording is known for the current value only. Another value is shown as
        // a plain number with two decimals, so 0.5 becomes "0.50" whatever unit the plug-in uses.
        if (forValue == getValue())
        {
            const std::lock_guard<std::mutex> guard(textLock);
            return text.substring(0, maximumLength);
        }
        return juce::String(forValue, 2).substring(0, maximumLength);
    }
    float getValueForText(const juce::String& t) const override { return t.getFloatValue(); }
    int getNumSteps() const override { return info.numSteps; }
    bool isDiscrete() const override { return info.discrete; }
    juce::String getParameterID() const override { return juce::String(index); }

    /** The bridge's word on the value (its editor, a program, a state). */
    void update(float newValue, const juce::String& newText)
    {
        {
            // The text and the value are both stored before the listeners are told, so a listener
            // that asks for the text gets the new one. The lock is let go first, since such a
            // listener takes it again in getText.
            const std::lock_guard<std::mutex> guard(textLock);
            text = newText;
        }
        value.store(newValue, std::memory_order_relaxed);
        // Tells the listeners without going through setValue, which would send the bridge's own
        // value back to it.
        sendValueChangedMessageToListeners(newValue);
    }

private:
    BridgedPluginInstance& owner;
    const int index;
    const bridge::ParameterState info;
    std::atomic<float> value;
    mutable std::mutex textLock;
    juce::String text;
};

/** The editor runs in the bridge as a window of its own; the host's window
    for it says so and asks the bridge to show it again when opened. */
class BridgedPluginInstance::EditorStub final : public juce::AudioProcessorEditor
{
public:
    explicit EditorStub(BridgedPluginInstance& o) : juce::AudioProcessorEditor(o), owner(o)
    {
        note.setText(utf8("“") + o.getName() + utf8("”的界面在它自己的窗口中打开。"), juce::dontSendNotification);
        note.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(note);
        // Comes after the label is added, because setSize calls resized, which lays the label out.
        setSize(320, 60);
        if (owner.connection != nullptr)
            owner.connection->post(Op::showEditor);
    }
    ~EditorStub() override
    {
        if (owner.connection != nullptr)
            owner.connection->post(Op::hideEditor);
    }
    void resized() override { note.setBounds(getLocalBounds()); }

private:
    BridgedPluginInstance& owner;
    juce::Label note;
};

// Blocks the caller for up to loadTimeMs while the plug-in loads. On each failure `error` is set
// and the local process pointer is destroyed on return; on success the instance owns the process.
std::unique_ptr<BridgedPluginInstance> BridgedPluginInstance::create(const juce::PluginDescription& description,
                                                                     const juce::File& bridgeProgram,
                                                                     PluginFailures* failures, juce::String& error)
{
    auto process = bridge::BridgeProcess::start(bridgeProgram, description.fileOrIdentifier, error);
    if (process == nullptr)
        return nullptr;

    // The plug-in is made in the bridge before the bridge reads its socket.
    {
        bridge::Message ask{Op::describe, 1, {}};
        bridge::Message answer;
        // The three steps stop at the first failure. The wait bounds the time until the answer
        // starts to arrive, which covers a plug-in that hangs while it is being made.
        if (!bridge::writeMessage(process->socket(), ask)
            || !bridge::waitReadable(process->socket(), loadTimeMs)
            || !bridge::readMessage(process->socket(), answer))
        {
            // Killed before waitForEnd, so that a bridge that is still busy loading does not keep
            // the host waiting for its end.
            process->kill();
            error = "the plug-in bridge ended or did not answer while loading " + description.fileOrIdentifier
                    + " (" + process->waitForEnd() + ")";
            return nullptr;
        }
        bridge::PluginState info;
        if (answer.op != Op::reply || !bridge::decode(answer.payload, info))
        {
            error = "the plug-in bridge gave no description of " + description.fileOrIdentifier;
            return nullptr;
        }
        // The bridge itself works here but could not make the plug-in, so the reason is the one it
        // sent.
        if (!info.loaded)
        {
            error = info.error;
            return nullptr;
        }
        // The constructor is private, which make_unique could not reach. connect comes last
        // because it gives the process away.
        std::unique_ptr<BridgedPluginInstance> instance(new BridgedPluginInstance(description, info, failures));
        instance->connect(std::move(process));
        return instance;
    }
}

// busesFor and describedByBridge are static because they run before the object is complete; the
// base class needs its buses first.
BridgedPluginInstance::BridgedPluginInstance(const juce::PluginDescription& d, const bridge::PluginState& i,
                                             PluginFailures* f)
    : juce::AudioPluginInstance(busesFor(i)), description(describedByBridge(d, i)), info(i), failures(f)
{
    // Parameters are added in the bridge's order, so the position in getParameters() is the index
    // used on the wire. applyValues and onEvent rely on this, and on every entry being a
    // Parameter, for their casts.
    for (size_t p = 0; p < info.parameters.size(); ++p)
        addHostedParameter(std::make_unique<Parameter>(*this, static_cast<int>(p), info.parameters[p]));
    currentProgram.store(info.currentProgram);
    setLatencySamples(info.latency);
}

juce::PluginDescription BridgedPluginInstance::describedByBridge(const juce::PluginDescription& asked,
                                                                 const bridge::PluginState& info)
{
    juce::PluginDescription filled;
    const auto xml = juce::parseXML(info.descriptionXml);
    // Without usable XML the description the caller asked with stands in whole.
    if (xml == nullptr || !filled.loadFromXml(*xml))
        return asked;
    // The bridge's view of the path and format gives way to the host's, so that a saved
    // description leads back to the same file and format.
    filled.fileOrIdentifier = asked.fileOrIdentifier;
    filled.pluginFormatName = asked.pluginFormatName;
    return filled;
}

juce::AudioProcessor::BusesProperties BridgedPluginInstance::busesFor(const bridge::PluginState& info)
{
    BusesProperties buses;
    // A side with no channels gets no bus at all. With 0 inputs and 2 outputs there is one stereo
    // output bus and nothing else.
    if (info.numInputs > 0)
        buses = buses.withInput("Input", juce::AudioChannelSet::canonicalChannelSet(info.numInputs), true);
    if (info.numOutputs > 0)
        buses = buses.withOutput("Output", juce::AudioChannelSet::canonicalChannelSet(info.numOutputs), true);
    return buses;
}

void BridgedPluginInstance::connect(std::unique_ptr<bridge::BridgeProcess> process)
{
    auto& block = process->block();
    // The shared block is taken from the process while this function still owns it; the next
    // statement moves the process into the connection.
    handoff = std::make_unique<bridge::HostHandoff>(block);
    connection = std::make_unique<bridge::BridgeConnection>(
        std::move(process), [this](const bridge::Message& m) { onEvent(m); },
        [this](bool hung, const juce::String& how) { onEnded(hung, how); });
}

BridgedPluginInstance::~BridgedPluginInstance()
{
    // Ends the bridge without waiting for it; its thread goes before the parameters.
    connection.reset();
}

void BridgedPluginInstance::fillInPluginDescription(juce::PluginDescription& d) const
{
    d = description;
}

void BridgedPluginInstance::prepareToPlay(double sampleRate, int blockSize)
{
    // Used only for the wait in processBlock, where a rate of zero would divide by zero. The
    // bridge is sent the rate as it was given.
    preparedRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    juce::MemoryOutputStream out;
    out.writeDouble(sampleRate);
    out.writeInt(blockSize);
    if (connection != nullptr)
        connection->call(Op::prepare, out.getMemoryBlock(), callTimeMs);
    if (handoff != nullptr)
        handoff->reset();
}

void BridgedPluginInstance::releaseResources()
{
    if (connection != nullptr)
        connection->post(Op::release);
}

void BridgedPluginInstance::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A failed plug-in passes its input through: the voice goes on without the effect
    // rather than going silent in the middle of a stream.
    if (healthState.load(std::memory_order_acquire) != Health::running || handoff == nullptr)
        return;

    // Channels beyond the shared block's limit are not handed over and keep their input.
    const int numChannels = juce::jmin(buffer.getNumChannels(), bridge::SharedBlock::maxChannels);
    const int total = buffer.getNumSamples();
    float* channels[bridge::SharedBlock::maxChannels];
    // A block longer than the shared block goes over in slices, each with its own wait. The
    // channel pointers are moved on by `start`, so the output lands where the input was.
    for (int start = 0; start < total; start += bridge::SharedBlock::maxSamples)
    {
        const int n = juce::jmin(bridge::SharedBlock::maxSamples, total - start);
        for (int c = 0; c < numChannels; ++c)
            channels[c] = buffer.getWritePointer(c, start);
        // Half the slice's playing time in nanoseconds: 240 samples at 48000 Hz last 5 ms, so the
        // wait is 2.5 ms.
        const auto wait = blockWait > std::chrono::nanoseconds::zero()
                              ? blockWait
                              : std::chrono::nanoseconds(static_cast<long long>(0.5e9 * n / preparedRate));
        if (handoff->process(channels, numChannels, n, wait, hangTime) == bridge::HostHandoff::Outcome::hung)
        {
            // Set before the connection is told, so the next block already returns at the top. The
            // rest of this buffer keeps its input.
            healthState.store(Health::hung, std::memory_order_release);
            connection->markHung();
            return;
        }
    }
}

juce::AudioProcessorEditor* BridgedPluginInstance::createEditor()
{
    return info.hasEditor ? new EditorStub(*this) : nullptr;
}

void BridgedPluginInstance::setCurrentProgram(int index)
{
    // getNumPrograms is at least 1, so index 0 is sent even for a plug-in that listed no programs.
    if (connection == nullptr || index < 0 || index >= getNumPrograms())
        return;
    juce::MemoryOutputStream out;
    out.writeInt(index);
    // A new program changes parameters too, so the reply carries them all. Without a reply the old
    // program and values stay.
    if (const auto reply = connection->call(Op::setProgram, out.getMemoryBlock(), callTimeMs))
        applyValues(*reply);
}

void BridgedPluginInstance::changeProgramName(int index, const juce::String& name)
{
    if (connection == nullptr)
        return;
    juce::MemoryOutputStream out;
    out.writeInt(index);
    out.writeString(name);
    connection->post(Op::setProgramName, out.getMemoryBlock());
}

void BridgedPluginInstance::getStateInformation(juce::MemoryBlock& destination)
{
    // Emptied first, so a call that fails leaves an empty block rather than the caller's old
    // bytes.
    destination.reset();
    if (connection != nullptr)
        if (const auto reply = connection->call(Op::getState, {}, callTimeMs))
            destination = *reply;
}

void BridgedPluginInstance::setStateInformation(const void* data, int size)
{
    // The size must be positive before the cast below, which would turn -1 into a huge unsigned
    // size.
    if (connection == nullptr || data == nullptr || size <= 0)
        return;
    if (const auto reply = connection->call(Op::setState, juce::MemoryBlock(data, static_cast<size_t>(size)),
                                            callTimeMs))
        applyValues(*reply);
}

void BridgedPluginInstance::sendParameter(int index, float value)
{
    if (connection == nullptr)
        return;
    juce::MemoryOutputStream out;
    out.writeInt(index);
    out.writeFloat(value);
    // Posted, not called, so setValue does not wait for the bridge. A later call such as getState
    // is what shows that the change has been handled.
    connection->post(Op::setParameter, out.getMemoryBlock());
}

void BridgedPluginInstance::applyValues(const juce::MemoryBlock& reply)
{
    bridge::ParameterValues values;
    if (!bridge::decode(reply, values))
        return;
    const auto& parameters = getParameters();
    // Stops at the shorter list: three values for two parameters update two, and one value leaves
    // the second parameter as it was.
    for (size_t i = 0; i < values.values.size() && static_cast<int>(i) < parameters.size(); ++i)
        static_cast<Parameter*>(parameters[static_cast<int>(i)])->update(values.values[i],
                                                                         values.texts[static_cast<int>(i)]);
    currentProgram.store(values.currentProgram);
}

void BridgedPluginInstance::onEvent(const bridge::Message& message)
{
    if (message.op != Op::parameterChanged)
        return;
    juce::MemoryInputStream in(message.payload, false);
    const int index = in.readInt();
    const float value = in.readFloat();
    const auto text = in.readString();
    const auto& parameters = getParameters();
    // The index comes from the other process, so it is checked before it picks a parameter.
    if (index >= 0 && index < parameters.size())
        static_cast<Parameter*>(parameters[index])->update(value, text);
}

void BridgedPluginInstance::onEnded(bool hung, const juce::String& howItEnded)
{
    // Stored before the report, so whoever hears of the failure finds the instance no longer
    // running. An end that is not marked as hung counts as a crash.
    healthState.store(hung ? Health::hung : Health::crashed, std::memory_order_release);
    if (failures != nullptr)
        failures->report({description.name, description.fileOrIdentifier, hung, howItEnded});
}

} // namespace sonaro
