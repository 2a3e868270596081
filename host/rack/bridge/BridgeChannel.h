#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace sonaro::bridge
{

/** What host and bridge say to each other over their socket, besides the
    audio (which goes through the shared block). A call carries a number that
    its reply repeats; events and posts carry 0 and get no reply. */
enum class Op : std::uint32_t
{
    describe = 1,     // host → bridge: the plug-in's description, parameters, programs
    prepare,          // host → bridge: sample rate, block size
    release,          // host → bridge (post)
    setParameter,     // host → bridge (post): index, value
    getState,         // host → bridge: the plug-in's state as its VST host keeps it
    setState,         // host → bridge: state; the reply holds the parameters' values
    setProgram,       // host → bridge: index; the reply holds the parameters' values
    setProgramName,   // host → bridge (post): index, name
    showEditor,       // host → bridge (post): open the editor as its own window
    hideEditor,       // host → bridge (post)
    parameterChanged, // bridge → host (event): index, value, text
    reply,            // either way: the answer to a call
    quit              // host → bridge (post)
};

struct Message
{
    Op op = Op::reply;
    std::uint32_t id = 0;
    juce::MemoryBlock payload;
};

/** Blocks until the whole message is written; false when the peer is gone. */
bool writeMessage(int socket, const Message& message);
/** Blocks until a whole message has come; false at the end of the stream, on
    an error or on a message larger than maxPayloadBytes. */
bool readMessage(int socket, Message& message);
/** Waits at most timeoutMs for something to read (or for the peer's end). */
bool waitReadable(int socket, int timeoutMs);

constexpr std::uint32_t maxPayloadBytes = 256u * 1024u * 1024u;

} // namespace sonaro::bridge
