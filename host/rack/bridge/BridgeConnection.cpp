/*
 * Matches replies to calls over one bridge socket. A call registers an empty slot under a new id,
 * writes its message and sleeps until the reading thread fills that slot, the connection ends or
 * the time runs out. Writers take turns through writeLock, while replyLock guards the slots and
 * the id counter. A hung mark is acted on by the reading thread, which then goes through end().
 */
#include "rack/bridge/BridgeConnection.h"

#include "rack/bridge/BridgeHandoff.h"

namespace sonaro::bridge
{

BridgeConnection::BridgeConnection(std::unique_ptr<BridgeProcess> p, EventHandler events, EndHandler ends)
    : juce::Thread("plug-in bridge"), process(std::move(p)), onEvent(std::move(events)), onEnded(std::move(ends))
{
    startThread();
}

BridgeConnection::~BridgeConnection()
{
    if (isAlive())
    {
        process->block().quit.store(1, std::memory_order_release);
        post(Op::quit);
    }
    // The exit flag is set before the kill, so that run() finds it when the socket closes and does
    // not report an end.
    signalThreadShouldExit();
    // The bridge gets no time to say goodbye: it is ended with the connection.
    process->kill();
    stopThread(-1);
}

std::optional<juce::MemoryBlock> BridgeConnection::call(Op op, const juce::MemoryBlock& payload, int timeoutMs)
{
    if (!isAlive())
        return std::nullopt;
    std::uint32_t id = 0;
    {
        const std::lock_guard<std::mutex> lock(replyLock);
        id = nextId++;
        // The slot exists before the message is written, because the reply may come before this
        // thread starts to wait and run() drops replies without a slot.
        replies[id] = std::nullopt;
    }
    {
        const std::lock_guard<std::mutex> lock(writeLock);
        if (!writeMessage(process->socket(), Message{op, id, payload}))
        {
            const std::lock_guard<std::mutex> replies_(replyLock);
            replies.erase(id);
            return std::nullopt;
        }
    }
    std::unique_lock<std::mutex> lock(replyLock);
    // An empty payload still counts as an answer, since the slot then holds a value.
    const bool answered = replyCame.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                             [&] { return replies[id].has_value() || !isAlive(); });
    auto reply = std::move(replies[id]);
    replies.erase(id);
    lock.unlock();
    if (!answered)
        markHung();
    return reply;
}

void BridgeConnection::post(Op op, const juce::MemoryBlock& payload)
{
    if (!isAlive())
        return;
    const std::lock_guard<std::mutex> lock(writeLock);
    writeMessage(process->socket(), Message{op, 0, payload});
}

void BridgeConnection::run()
{
    while (!threadShouldExit())
    {
        if (hungFlag.load(std::memory_order_acquire))
        {
            end(true);
            return;
        }
        // The 20 ms limit bounds how long a hung mark or an exit request goes unnoticed on a
        // silent socket.
        if (!waitReadable(process->socket(), 20))
            continue;
        Message message;
        if (!readMessage(process->socket(), message))
        {
            if (!threadShouldExit())
                end(false);
            return;
        }
        if (message.op == Op::reply)
        {
            const std::lock_guard<std::mutex> lock(replyLock);
            if (auto found = replies.find(message.id); found != replies.end())
                found->second = std::move(message.payload);
            replyCame.notify_all();
        }
        else if (onEvent)
        {
            onEvent(message);
        }
    }
}

void BridgeConnection::end(bool hung)
{
    // The audio thread is freed first, before the wait for the process.
    HostHandoff::abandon(process->block());
    if (hung)
        process->kill();
    const auto how = process->waitForEnd();
    {
        // Setting the flag under replyLock keeps a caller from checking it, missing this wake and
        // sleeping out its whole timeout.
        const std::lock_guard<std::mutex> lock(replyLock);
        ended.store(true, std::memory_order_release);
        replyCame.notify_all();
    }
    if (onEnded)
        onEnded(hung, how);
}

} // namespace sonaro::bridge
