#pragma once

#include "CardStream.h"

#include <chrono>
#include <cstddef>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace dozeru
{

/** A sink or source of the sound server, through a stream whose server-side
    buffer is one driver buffer (two for playback), so that the server adds
    no more than that. Each stream has a connection and an event loop of its
    own, run by the driver's thread inside read and write: no other thread
    touches it. A read or write that the server leaves waiting for longer than
    its patience (twice the server's granted buffer, at least 250 ms) gives up
    (silence for a read), so a server that stops answering cannot hold the
    driver's thread, nor its stop, for longer than that.

    A stream stays on its sink or source: when that goes, the server ends the
    stream instead of moving it to the default one, which while the engine
    runs is the virtual card's own (the engine would record its own output). */
class PulseStream final : public CardStream
{
public:
    static std::unique_ptr<CardStream> open(const std::string& name, Direction direction, int rate, int bufferFrames,
                                            std::string& error);
    ~PulseStream() override;

    bool read(float* frames, int count) override;
    bool write(const float* frames, int count) override;
    void discardBacklog() override;
    int backlogFrames() override;
    int deliveryFrames() const override { return delivery; }
    bool isGone() override;

    /** How long a read or write waits for the server at least before it gives
        up; longer for a stream whose server-side buffer is longer. */
    static constexpr std::chrono::milliseconds minimumPatience {250};

private:
    PulseStream() = default;
    /** Runs the loop's due events, waiting for one until `deadline` at most;
        false when the deadline has passed or the connection or stream failed. */
    bool waitForServer(std::chrono::steady_clock::time_point deadline);
    /** Runs the events that are due now, without waiting. */
    void runDueEvents();
    bool streamReady() const;
    /** Drops every fragment (and hole) the recording has received. */
    void dropWhatArrived();

    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    /** Bytes of the recording's current fragment already read. */
    std::size_t fragmentOffset = 0;
    /** Frames the server hands over or asks for at once (its granted buffer). */
    int delivery = 0;
    std::chrono::microseconds patience = minimumPatience;
};

} // namespace dozeru
