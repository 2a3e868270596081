#pragma once

#include "rack/bridge/BridgeConnection.h"
#include "rack/bridge/BridgeHandoff.h"
#include "rack/bridge/BridgeWire.h"
#include "rack/bridge/PluginFailures.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace sonaro
{

/** A VST 2 plug-in that runs in a bridge process of its own, seen by the
    graph as any plug-in instance. Parameters, programs, state and the editor
    request go over the bridge's socket; each audio block is handed over
    through the shared block and waited for at most half a block's time.

    When the bridge crashes, or answers no block for hangTime (it is then
    ended), the instance passes its input through from then on and reports
    itself to the failures hub once. Its description is the one the bridge's
    VST host fills in (format "VST", the host's file path), so plug-in lists and
    effect files do not know that it was bridged. */
class BridgedPluginInstance final : public juce::AudioPluginInstance
{
public:
    enum class Health
    {
        running,
        crashed,
        hung
    };

    static constexpr int loadTimeMs = 20000;
    static constexpr int callTimeMs = 5000;
    static constexpr std::chrono::milliseconds defaultHangTime{1000};

    /** Null with the reason in `error` when the bridge cannot start or the
        plug-in cannot be made in it. failures: may be null. */
    static std::unique_ptr<BridgedPluginInstance> create(const juce::PluginDescription& description,
                                                         const juce::File& bridgeProgram, PluginFailures* failures,
                                                         juce::String& error);
    ~BridgedPluginInstance() override;

    Health health() const { return healthState.load(std::memory_order_acquire); }
    /** The bridge process (for measurements). */
    int bridgeProcessId() const { return connection != nullptr ? connection->processId() : -1; }
    /** The longest the audio callback waits for the bridge's answer to a block;
        zero (the default) means half the block's time. */
    void setBlockWait(std::chrono::nanoseconds wait) { blockWait = wait; }
    /** How long a bridge may answer no block before it counts as hung. */
    void setHangTime(std::chrono::milliseconds time) { hangTime = time; }

    void fillInPluginDescription(juce::PluginDescription& description) const override;

    const juce::String getName() const override { return description.name; }
    void prepareToPlay(double sampleRate, int blockSize) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioPluginInstance::processBlock;
    double getTailLengthSeconds() const override { return info.tailSeconds; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    bool hasEditor() const override { return info.hasEditor; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return juce::jmax(1, info.programs.size()); }
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override { return info.programs[index]; }
    void changeProgramName(int index, const juce::String& name) override;

    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int size) override;

    /** The bridge's parameters' handler: the value the host set. */
    void sendParameter(int index, float value);

private:
    class Parameter;
    class EditorStub;

    BridgedPluginInstance(const juce::PluginDescription& description, const bridge::PluginState& info,
                          PluginFailures* failures);
    static BusesProperties busesFor(const bridge::PluginState& info);
    void connect(std::unique_ptr<bridge::BridgeProcess> process);
    void onEvent(const bridge::Message& message);
    void onEnded(bool hung, const juce::String& howItEnded);
    void applyValues(const juce::MemoryBlock& reply);

    static juce::PluginDescription describedByBridge(const juce::PluginDescription& asked,
                                                     const bridge::PluginState& info);

    const juce::PluginDescription description;
    const bridge::PluginState info;
    PluginFailures* const failures;
    std::unique_ptr<bridge::BridgeConnection> connection;
    std::unique_ptr<bridge::HostHandoff> handoff;
    std::atomic<Health> healthState{Health::running};
    std::atomic<int> currentProgram{0};
    std::chrono::nanoseconds hangTime{defaultHangTime};
    std::chrono::nanoseconds blockWait{0};
    double preparedRate = 44100.0;
};

} // namespace sonaro
