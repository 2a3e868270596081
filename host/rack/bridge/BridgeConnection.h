#pragma once

#include "rack/bridge/BridgeChannel.h"
#include "rack/bridge/BridgeProcess.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace sonaro::bridge
{

/** The host's conversation with one bridge: calls that wait for their reply
    (at most a given time), posts, and a thread ("plug-in bridge") that reads
    replies and events and watches the bridge. When the bridge ends (a crash)
    or is ended because it hung, onEnded is called once, on that thread, with
    how it ended; every call then fails at once. */
class BridgeConnection : private juce::Thread
{
public:
    using EventHandler = std::function<void(const Message&)>;
    using EndHandler = std::function<void(bool hung, const juce::String& howItEnded)>;

    BridgeConnection(std::unique_ptr<BridgeProcess> process, EventHandler onEvent, EndHandler onEnded);
    ~BridgeConnection() override;

    /** The reply's payload, or nothing when the bridge is gone or did not
        answer in time (it is then taken for hung and ended). */
    std::optional<juce::MemoryBlock> call(Op op, const juce::MemoryBlock& payload, int timeoutMs);
    void post(Op op, const juce::MemoryBlock& payload = {});

    /** Any thread, also the audio thread (no lock, no allocation): the bridge
        is to be ended as hung; the watching thread does it. */
    void markHung() { hungFlag.store(true, std::memory_order_release); }

    bool isAlive() const { return !ended.load(std::memory_order_acquire); }
    SharedBlock& block() { return process->block(); }
    int processId() const { return process->processId(); }

private:
    void run() override;
    void end(bool hung);

    std::unique_ptr<BridgeProcess> process;
    EventHandler onEvent;
    EndHandler onEnded;

    std::mutex writeLock;
    std::mutex replyLock;
    std::condition_variable replyCame;
    std::map<std::uint32_t, std::optional<juce::MemoryBlock>> replies;
    std::uint32_t nextId = 1;

    std::atomic<bool> hungFlag{false};
    std::atomic<bool> ended{false};
};

} // namespace sonaro::bridge
