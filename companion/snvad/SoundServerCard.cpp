/*
 * Builds a virtual sound card on a PulseAudio server out of loadable modules and moves audio
 * between its devices and the sample queues. start connects, removes marked devices, loads the
 * modules and opens the streams; a failing step takes everything down again through restart. Calls
 * from other threads hold the loop's lock, and their waits end when a callback on the loop's
 * thread signals. Recorded audio arrives through readSome on that thread, while playToMicrophone
 * writes from its caller's thread. stop is restart followed by the end of the loop.
 */
#include "SoundServerCard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace snvad
{
namespace
{
constexpr pa_sample_spec linkFormat {PA_SAMPLE_S32LE, 96000, 2};
// 96000 frames of 8 bytes a second make 768 bytes a millisecond.
constexpr std::uint32_t millisecond = 96000 * 8 / 1000; // bytes

/** Runs op and waits on the loop (locked by the caller) until it is done. */
void finish(pa_threaded_mainloop* loop, pa_operation* op)
{
    if (op == nullptr)
        return;
    // The wait gives up the loop's lock while it sleeps, so the callback can run. Another signal
    // may wake it early, hence the state is read again each time.
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop);
    pa_operation_unref(op);
}

// Lives on load's stack while the callback writes into it, which holds because load waits in
// finish. index keeps its invalid value when the operation cannot start, and load takes that as
// failure.
struct ModuleResult
{
    pa_threaded_mainloop* loop;
    std::uint32_t index = PA_INVALID_INDEX;
};

// The modules that made the sources and sinks marked as this service's.
struct Found
{
    pa_threaded_mainloop* loop;
    std::vector<std::uint32_t> modules;
    void add(const pa_proplist* properties, std::uint32_t module)
    {
        const char* owner = pa_proplist_gets(properties, SoundServerCard::ownerProperty);
        // A module may own several listed devices, so it is kept once and unloaded once.
        if (owner != nullptr && std::strcmp(owner, SoundServerCard::ownerValue) == 0 && module != PA_INVALID_INDEX
            && std::find(modules.begin(), modules.end(), module) == modules.end())
            modules.push_back(module);
    }
    // A source's or sink's listing callback: each entry, then the end.
    template <typename Info>
    static void collect(pa_context*, const Info* info, int eol, void* f)
    {
        auto* found = static_cast<Found*>(f);
        // eol is zero for an entry, positive at the end and negative on an error. Both of the
        // latter carry no entry and wake finish.
        if (eol == 0)
            found->add(info->proplist, info->owner_module);
        else
            pa_threaded_mainloop_signal(found->loop, 0);
    }
};
} // namespace

SoundServerCard::SoundServerCard(SampleQueue& m, SampleQueue& l) : music(m), listenOnly(l) {}

SoundServerCard::~SoundServerCard()
{
    stop();
}

std::size_t SoundServerCard::fitting(std::size_t length, std::size_t room)
{
    // A block of 160 bytes with room for 100 is cut to 96, twelve whole frames; a partial frame
    // would shift the channels of what follows.
    return length <= room ? length : room - room % frameBytes;
}

bool SoundServerCard::connect()
{
    // restart keeps the loop, so a later connect reuses it and makes just a new context.
    if (loop == nullptr)
    {
        loop = pa_threaded_mainloop_new();
        if (loop == nullptr || pa_threaded_mainloop_start(loop) < 0)
            return false;
    }
    pa_threaded_mainloop_lock(loop);
    context = pa_context_new(pa_threaded_mainloop_get_api(loop), "snvad_srv");
    if (context != nullptr)
        pa_context_set_state_callback(
        context, [](pa_context*, void* l) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0); },
        loop);
    pa_context_state_t state = PA_CONTEXT_FAILED;
    // NOAUTOSPAWN makes this fail when no server runs instead of starting one. The context stays
    // set on failure, and start releases it through restart.
    if (context == nullptr || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    {
        pa_threaded_mainloop_unlock(loop);
        return false;
    }
    while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
        pa_threaded_mainloop_wait(loop);
    pa_threaded_mainloop_unlock(loop);
    return state == PA_CONTEXT_READY;
}

bool SoundServerCard::load(const char* module, const std::string& arguments)
{
    ModuleResult result {loop};
    pa_threaded_mainloop_lock(loop);
    finish(loop, pa_context_load_module(
                     context, module, arguments.c_str(),
                     [](pa_context*, std::uint32_t index, void* r) {
                         auto* m = static_cast<ModuleResult*>(r);
                         m->index = index;
                         pa_threaded_mainloop_signal(m->loop, 0);
                     },
                     &result));
    pa_threaded_mainloop_unlock(loop);
    if (result.index == PA_INVALID_INDEX)
    {
        failure = std::string("cannot load ") + module + " " + arguments;
        return false;
    }
    // Recorded in load order, and only after success, so that restart can unload exactly these in
    // reverse.
    modules.push_back(result.index);
    return true;
}

// The caller holds the loop's lock and has set a state callback that signals; without the signal
// the wait would not wake. A failed or terminated stream also ends the loop.
bool SoundServerCard::waitReady(pa_stream* stream)
{
    pa_stream_state_t state;
    while ((state = pa_stream_get_state(stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
        pa_threaded_mainloop_wait(loop);
    return state == PA_STREAM_READY;
}

void SoundServerCard::readSome(pa_stream* stream, std::size_t, void* queue)
{
    const void* data = nullptr;
    std::size_t length = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0 && length > 0)
    {
        // Null data with a length is a hole in the recording: nothing is queued, but the drop must
        // still step over it. A zero length means an empty buffer, which must not be dropped, so
        // the loop ends there.
        if (data != nullptr)
            static_cast<SampleQueue*>(queue)->push(data, length);
        pa_stream_drop(stream);
    }
}

void SoundServerCard::playToMicrophone(const void* bytes, std::size_t length)
{
    if (loop == nullptr)
        return;
    pa_threaded_mainloop_lock(loop);
    // Checked under the lock, because restart clears the stream while other threads may still
    // call. Audio that comes meanwhile is discarded.
    if (microphoneStream != nullptr && pa_stream_get_state(microphoneStream) == PA_STREAM_READY)
    {
        const std::size_t room = pa_stream_writable_size(microphoneStream);
        // The library reports an error as the largest size, which would otherwise pass for endless
        // room.
        const std::size_t written = room != std::size_t(-1) ? fitting(length, room) : 0;
        // With no free callback the library copies the data, so the caller may reuse its buffer at
        // once.
        if (written > 0)
            pa_stream_write(microphoneStream, bytes, written, nullptr, 0, PA_SEEK_RELATIVE);
    }
    pa_threaded_mainloop_unlock(loop);
}

pa_stream* SoundServerCard::record(const char* source, SampleQueue* queue)
{
    pa_threaded_mainloop_lock(loop);
    pa_stream* stream = pa_stream_new(context, "snvad link in", &linkFormat, nullptr);
    if (stream != nullptr)
    {
        // Listed before it connects, so restart releases the stream even when the connection fails
        // and the local pointer is set to null.
        streams.push_back(stream);
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* l) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0); },
            loop);
        pa_stream_set_read_callback(stream, readSome, queue);
        pa_buffer_attr attr {};
        attr.maxlength = std::uint32_t(-1);
        // Asks for fragments of 1536 bytes; ADJUST_LATENCY lets the server set the source's own
        // latency to suit.
        attr.fragsize = 2 * millisecond;
        if (pa_stream_connect_record(stream, source, &attr, PA_STREAM_ADJUST_LATENCY) < 0 || !waitReady(stream))
            stream = nullptr;
    }
    pa_threaded_mainloop_unlock(loop);
    if (stream == nullptr)
        failure = std::string("cannot record ") + source;
    return stream;
}

pa_stream* SoundServerCard::play(const char* sink)
{
    pa_threaded_mainloop_lock(loop);
    pa_stream* stream = pa_stream_new(context, "snvad link out", &linkFormat, nullptr);
    if (stream != nullptr)
    {
        streams.push_back(stream);
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* l) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0); },
            loop);
        // 40 ms of room for the engine's uneven blocks and the sink's own
        // block size; playing starts at 20.
        pa_buffer_attr attr {};
        attr.maxlength = 80 * millisecond;
        attr.tlength = 40 * millisecond;
        // Playback begins, and resumes after an underrun, once 15360 bytes are queued, half of the
        // target length.
        attr.prebuf = 20 * millisecond;
        attr.minreq = 2 * millisecond;
        if (pa_stream_connect_playback(stream, sink, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0
            || !waitReady(stream))
            stream = nullptr;
    }
    pa_threaded_mainloop_unlock(loop);
    if (stream == nullptr)
        failure = std::string("cannot play into ") + sink;
    return stream;
}

void SoundServerCard::removeLeftovers()
{
    // Modules of the sources first (a remapped source sits on a sink's monitor).
    Found found {loop, {}};
    pa_threaded_mainloop_lock(loop);
    finish(loop, pa_context_get_source_info_list(context, Found::collect<pa_source_info>, &found));
    finish(loop, pa_context_get_sink_info_list(context, Found::collect<pa_sink_info>, &found));
    for (const std::uint32_t module : found.modules)
        finish(loop, pa_context_unload_module(
                         context, module,
                         [](pa_context*, int, void* l) {
                             pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
                         },
                         loop));
    pa_threaded_mainloop_unlock(loop);
    if (!found.modules.empty())
        std::printf("snvad_srv: removed %zu devices an earlier instance left\n", found.modules.size());
}

bool SoundServerCard::start()
{
    if (!connect())
    {
        failure = "cannot reach the sound server";
        restart();
        return false;
    }
    removeLeftovers();
    const std::string format = " rate=96000 channels=2 format=s32le";
    const std::string owner = std::string(" ") + ownerProperty + "=" + ownerValue;
    // The chain stops at the first failure, and its order matters: the remap source names the
    // microphone sink's monitor as its master, and the streams attach to devices loaded before
    // them.
    const bool ok =
        load("module-null-sink", std::string("sink_name=") + mainSink + format
                                     + " sink_properties=\"device.description='Sonaro虚拟设备 (SNVAD)'" + owner
                                     + "\"")
        && load("module-null-sink", std::string("sink_name=") + listenOnlySink + format
                                        + " sink_properties=\"device.description='只听不混音设备 (Sonaro虚拟设备 SNVAD)'"
                                        + owner + "\"")
        && load("module-null-sink", std::string("sink_name=") + microphoneSink + format
                                        + " sink_properties=\"device.description='Sonaro虚拟设备 microphone sink (SNVAD)'"
                                          " sonaro.endpoint=no"
                                        + owner + "\"")
        && load("module-remap-source", std::string("source_name=") + microphoneSource + " master=" + microphoneSink
                                           + ".monitor" + format
                                           + " source_properties=\"device.description='Sonaro虚拟设备 麦克风 (SNVAD)'"
                                           + owner + "\"")
        && record((std::string(mainSink) + ".monitor").c_str(), &music) != nullptr
        && record((std::string(listenOnlySink) + ".monitor").c_str(), &listenOnly) != nullptr
        && (microphoneStream = play(microphoneSink)) != nullptr;
    // restart leaves the failure text alone, so error() still gives the step that failed.
    if (!ok)
        restart();
    return ok;
}

bool SoundServerCard::isLost()
{
    if (loop == nullptr)
        return true;
    pa_threaded_mainloop_lock(loop);
    const bool lost = context == nullptr || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context));
    pa_threaded_mainloop_unlock(loop);
    return lost;
}

void SoundServerCard::restart()
{
    if (loop == nullptr)
        return;
    pa_threaded_mainloop_lock(loop);
    for (pa_stream* stream : streams)
    {
        // Callbacks go first, so that disconnecting neither pushes into a queue nor signals for a
        // stream that is being released.
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    streams.clear();
    microphoneStream = nullptr;
    // Newest first: the remap source before the sink under it. On a server that
    // is gone there is nothing to unload (the operations do not start).
    for (auto it = modules.rbegin(); it != modules.rend(); ++it)
        finish(loop, pa_context_unload_module(
                         context, *it,
                         [](pa_context*, int, void* l) {
                             pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
                         },
                         loop));
    modules.clear();
    if (context != nullptr)
    {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    pa_threaded_mainloop_unlock(loop);
}

void SoundServerCard::stop()
{
    if (loop == nullptr)
        return;
    // Comes before the loop stops, since unloading waits for callbacks on its thread. It also
    // returns with the lock released, which stopping the loop requires.
    restart();
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
    // Makes a second stop, such as the destructor's after an explicit one, return at once.
    loop = nullptr;
}

} // namespace snvad
