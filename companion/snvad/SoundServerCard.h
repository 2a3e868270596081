#pragma once

#include "SampleQueue.h"

#include <pulse/pulseaudio.h>

#include <string>
#include <vector>

namespace snvad
{

/** The virtual sound card on the desktop's sound server: three null sinks
    at 96000 Hz, stereo, 32-bit ("Sonaro虚拟设备", the listen-only device
    "只听不混音设备" and the virtual microphone's own sink) and a remap source
    over the last, the virtual microphone any program records from.

    It records the two playback endpoints' monitors into the music and
    listen-only queues with low-latency streams (an idle null sink would
    otherwise deliver in large blocks) and plays the microphone queue into
    the virtual microphone's sink. Every sink and source it makes carries the
    property "sonaro.card" = "snvad": start first removes such devices that an
    earlier instance, ended without its stop, left on the server. stop (and
    the destructor) unloads every module it loaded. The server's callbacks run
    on its own thread; the thread loop lives from the first start to stop, so
    the card can be made again (restart) while other threads play into it. */
class SoundServerCard
{
public:
    static constexpr const char* mainSink = "sonaro_vad";
    static constexpr const char* listenOnlySink = "sonaro_listen_only";
    static constexpr const char* microphoneSink = "sonaro_vmic_sink";
    static constexpr const char* microphoneSource = "sonaro_vmic";
    /** The property on each of the card's devices that names them ours. */
    static constexpr const char* ownerProperty = "sonaro.card";
    static constexpr const char* ownerValue = "snvad";
    /** Bytes in one frame of the link's format. */
    static constexpr std::size_t frameBytes = 8;

    /** What of length bytes goes into a stream that has room for room bytes:
        all of it, else the whole frames that fit. */
    static std::size_t fitting(std::size_t length, std::size_t room);

    SoundServerCard(SampleQueue& music, SampleQueue& listenOnly);
    ~SoundServerCard();

    /** Connects, loads the modules and opens the streams; false with a reason
        in error() when any step fails (what was loaded is unloaded again). */
    bool start();
    void stop();
    /** The server went away (ended or restarted) since start. */
    bool isLost();
    /** Ends what start made on a server that is gone, keeping the loop, so
        that start can make the card again on the next server. */
    void restart();
    const std::string& error() const { return failure; }

    /** Plays audio (96 kHz stereo 32-bit frames) into the virtual
        microphone. The stream's buffer absorbs the engine's uneven delivery;
        what would take it past the room the server grants is dropped (whole
        frames of the block's end), so the latency stays bounded when the
        engine's clock runs ahead, and the rest still plays when the server
        grants less room than one block. Any thread. */
    void playToMicrophone(const void* bytes, std::size_t length);

private:
    bool connect();
    void removeLeftovers();
    bool load(const char* module, const std::string& arguments);
    pa_stream* record(const char* source, SampleQueue* queue);
    pa_stream* play(const char* sink);
    bool waitReady(pa_stream* stream);

    static void readSome(pa_stream* stream, std::size_t length, void* queue);

    SampleQueue& music;
    SampleQueue& listenOnly;

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::vector<std::uint32_t> modules;
    std::vector<pa_stream*> streams;
    pa_stream* microphoneStream = nullptr;
    std::string failure;
};

} // namespace snvad
