#pragma once

#include "rack/bridge/BridgeBlock.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace sonaro::bridge
{

/** One bridge program running one plug-in file: the child process, the
    memory shared with it and the host's end of their socket. The child gets
    the memory and its end of the socket as descriptors 3 and 4. Destroying
    this kills the child if it still runs and reaps it. */
class BridgeProcess
{
public:
    /** Null, with the reason in `error`, when the program cannot be started. */
    static std::unique_ptr<BridgeProcess> start(const juce::File& program, const juce::String& pluginFile,
                                                juce::String& error);
    ~BridgeProcess();

    SharedBlock& block() { return *shared; }
    int processId() const { return pid; }
    int socket() const { return hostSocket; }

    /** Ends the child at once (SIGKILL); any thread. */
    void kill();
    /** Waits for the child to end and says how it ended ("signal 11", "exit code 0"). */
    juce::String waitForEnd();

    /** The bridge's side: the block behind descriptor `fd`, or null. */
    static SharedBlock* mapInBridge(int fd);

    static constexpr int blockDescriptor = 3;
    static constexpr int socketDescriptor = 4;

private:
    BridgeProcess() = default;

    int pid = -1;
    int hostSocket = -1;
    SharedBlock* shared = nullptr;
    bool reaped = false;
    juce::String howItEnded;
    std::mutex reapLock;
};

} // namespace sonaro::bridge
