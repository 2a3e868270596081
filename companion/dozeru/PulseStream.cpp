/*
 * Carries interleaved stereo float frames to or from one sink or source of the PulseAudio server.
 * open connects, sets up the stream and derives delivery and patience from the buffer the server
 * grants. After that the caller's thread drives everything: states change and data arrives only
 * while runDueEvents or waitForServer turns the event loop, so reading, writing and the backlog
 * methods do that before they rely on the stream. fragmentOffset ties the recording methods
 * together, as it says how much of the front fragment is used up.
 */
#include "PulseStream.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dozeru
{
namespace
{
using Clock = std::chrono::steady_clock;

/** How long connecting to the server and setting up the stream may take. */
constexpr std::chrono::seconds connectLimit {3};

constexpr std::size_t bytesPerFrame = 2 * sizeof(float);

} // namespace

std::unique_ptr<CardStream> PulseStream::open(const std::string& name, Direction direction, int rate,
                                              int bufferFrames, std::string& error)
{
    std::unique_ptr<PulseStream> result(new PulseStream);
    // The context's own error text comes first; the given words serve when it reports no error, as
    // after a timeout. The handles made so far are released by result's destructor.
    auto fail = [&](const char* what)
    {
        const int code = result->context != nullptr ? pa_context_errno(result->context) : PA_ERR_INTERNAL;
        error = name + ": " + (code != PA_OK ? pa_strerror(code) : what);
        return nullptr;
    };

    result->loop = pa_mainloop_new();
    if (result->loop == nullptr)
        return fail("no event loop");
    result->context = pa_context_new(pa_mainloop_get_api(result->loop), "DOZERU");
    if (result->context == nullptr || pa_context_connect(result->context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return fail("no connection");
    // One deadline covers both connecting and opening the stream, 3 seconds in all.
    const auto deadline = Clock::now() + connectLimit;
    while (pa_context_get_state(result->context) != PA_CONTEXT_READY)
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(result->context)) || !result->waitForServer(deadline))
            return fail("timed out connecting to the sound server");

    const pa_sample_spec spec {PA_SAMPLE_FLOAT32LE, std::uint32_t(rate), 2};
    const auto bytes = std::uint32_t(bufferFrames * bytesPerFrame);
    const bool recording = direction == Direction::recording;
    // fragsize applies to a recording and tlength to a playback; -1 leaves a field to the server.
    // With 480 frames, bytes is 3840 and tlength 7680.
    pa_buffer_attr attr {};
    attr.maxlength = std::uint32_t(-1);
    attr.fragsize = bytes;
    attr.tlength = 2 * bytes;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    result->stream = pa_stream_new(result->context, recording ? "engine input" : "engine output", &spec, nullptr);
    if (result->stream == nullptr)
        return fail("no stream");
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    const int connected = recording ? pa_stream_connect_record(result->stream, name.c_str(), &attr, flags)
                                    : pa_stream_connect_playback(result->stream, name.c_str(), &attr, flags,
                                                                 nullptr, nullptr);
    if (connected < 0)
        return fail("the stream did not connect");
    while (!result->streamReady())
        if (!result->waitForServer(deadline))
            return fail("timed out opening the stream");
    // A source or sink with a fixed latency of its own grants a larger buffer than
    // asked for (a recording then arrives in pieces of that size).
    std::uint32_t granted = recording ? bytes : 2 * bytes;
    if (const pa_buffer_attr* attributes = pa_stream_get_buffer_attr(result->stream))
        granted = std::max(granted, recording ? attributes->fragsize : attributes->tlength);
    result->delivery = int(granted / bytesPerFrame);
    // A delivery of 960 frames at 48000 Hz gives 40 ms, so the minimum of 250 ms holds; 24000
    // frames give one second.
    result->patience = std::max<std::chrono::microseconds>(
        minimumPatience, std::chrono::microseconds(2LL * result->delivery * 1000000 / rate));
    return result;
}

PulseStream::~PulseStream()
{
    // open can fail at any step, so each handle may be null. The stream goes before its context
    // and the loop last, because the context works through the loop's API.
    if (stream != nullptr)
    {
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    if (context != nullptr)
    {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    if (loop != nullptr)
        pa_mainloop_free(loop);
}

bool PulseStream::streamReady() const
{
    return pa_context_get_state(context) == PA_CONTEXT_READY && pa_stream_get_state(stream) == PA_STREAM_READY;
}

bool PulseStream::waitForServer(Clock::time_point deadline)
{
    // A passed deadline has to be caught before the prepare call, as a negative timeout would let
    // the poll block without limit. True means only that the loop turned, not that data came, so
    // callers check again.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0 || pa_mainloop_prepare(loop, int(left)) < 0 || pa_mainloop_poll(loop) < 0 ||
        pa_mainloop_dispatch(loop) < 0)
        return false;
    // A stream that failed or was ended stays so: no point in waiting on.
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) &&
           (stream == nullptr || PA_STREAM_IS_GOOD(pa_stream_get_state(stream)));
}

bool PulseStream::isGone()
{
    // Without turning the loop first, the states would still be those of the last turn.
    runDueEvents();
    return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream));
}

void PulseStream::runDueEvents()
{
    if (pa_mainloop_prepare(loop, 0) >= 0 && pa_mainloop_poll(loop) >= 0)
        pa_mainloop_dispatch(loop);
}

bool PulseStream::read(float* frames, int count)
{
    auto* out = reinterpret_cast<char*>(frames);
    const std::size_t wanted = std::size_t(count) * bytesPerFrame;
    std::size_t got = 0;
    const auto deadline = Clock::now() + patience;
    runDueEvents();
    while (got < wanted)
    {
        const void* data = nullptr;
        std::size_t length = 0;
        if (streamReady() && pa_stream_peek(stream, &data, &length) == 0 && length > 0)
        {
            if (data == nullptr)
            {
                // A hole in the recording (the server lost data): skipped, as
                // the time it stands for has passed already.
                pa_stream_drop(stream);
                fragmentOffset = 0;
                continue;
            }
            // A fragment may be longer than the read and stays at the front until it is dropped.
            // With reads of 3840 bytes, a 16384-byte fragment serves four whole reads; the fifth
            // takes its last 1024 bytes, drops it and goes on with the next.
            const std::size_t take = std::min(length - fragmentOffset, wanted - got);
            std::memcpy(out + got, static_cast<const char*>(data) + fragmentOffset, take);
            got += take;
            fragmentOffset += take;
            if (fragmentOffset == length)
            {
                pa_stream_drop(stream);
                fragmentOffset = 0;
            }
            continue;
        }
        if (!streamReady() || !waitForServer(deadline))
        {
            // Frames already copied stay; only the rest of the buffer becomes silence.
            std::memset(out + got, 0, wanted - got);
            return false;
        }
    }
    return true;
}

int PulseStream::backlogFrames()
{
    runDueEvents();
    if (!streamReady())
        return 0;
    // A hole at the front is no audio to catch up on.
    const void* data = nullptr;
    std::size_t length = 0;
    while (fragmentOffset == 0 && pa_stream_peek(stream, &data, &length) == 0 && length > 0 && data == nullptr)
        pa_stream_drop(stream);
    const std::size_t readable = pa_stream_readable_size(stream);
    if (readable == std::size_t(-1))
        return 0;
    // The readable size still counts the whole front fragment, so the part already read is taken
    // off: 16384 bytes with 3840 read leave 12544, or 1568 frames.
    return int((readable - std::min(readable, fragmentOffset)) / bytesPerFrame);
}

void PulseStream::dropWhatArrived()
{
    const void* data = nullptr;
    std::size_t length = 0;
    while (pa_stream_peek(stream, &data, &length) == 0 && length > 0)
        pa_stream_drop(stream);
    fragmentOffset = 0;
}

void PulseStream::discardBacklog()
{
    // What has reached the connection comes in over a few rounds of the loop.
    for (int round = 0; round < 64; ++round)
    {
        runDueEvents();
        if (!streamReady())
            return;
        // Measured before the drop, so a round that found nothing ends the loop. The limit of 64
        // rounds keeps a source that delivers steadily from holding the caller here.
        const std::size_t before = pa_stream_readable_size(stream);
        dropWhatArrived();
        if (before == 0 || before == std::size_t(-1))
            break;
    }
}

bool PulseStream::write(const float* frames, int count)
{
    const auto* in = reinterpret_cast<const char*>(frames);
    std::size_t left = std::size_t(count) * bytesPerFrame;
    const auto deadline = Clock::now() + patience;
    runDueEvents();
    while (left > 0)
    {
        const std::size_t writable = streamReady() ? pa_stream_writable_size(stream) : 0;
        if (writable > 0 && writable != std::size_t(-1))
        {
            const std::size_t chunk = std::min(writable, left);
            // Without a free callback the library copies the samples, so the caller may reuse its
            // buffer at once. A chunk is at most what the stream accepts now; the loop waits
            // before it writes the rest.
            if (pa_stream_write(stream, in, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return false;
            in += chunk;
            left -= chunk;
            continue;
        }
        if (!streamReady() || !waitForServer(deadline))
            return false;
    }
    return true;
}

} // namespace dozeru
