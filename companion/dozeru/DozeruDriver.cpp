/*
 * Runs a full-duplex sound path between two cards at the recording card's pace. The host calls
 * init first, which fills settings, then createBuffers, which sets the frame count, then start,
 * which opens both streams and launches the thread that executes run. Each pass reads interleaved
 * frames, splits them per channel, calls the host and writes its result. That thread uses rate,
 * frames, host and the buffers without a lock, so the methods that change them refuse while it
 * runs or stop it first.
 */
#include "DozeruDriver.h"

#include "BacklogWatch.h"
#include "common/RegistryStore.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace dozeru
{
namespace abi = sonaro::EngineDriverAbi;

namespace
{
/** Buffers after which the recording's start-up backlog is dropped. */
constexpr int startBuffers = 4;
/** How often a card that went is looked for again. */
constexpr std::chrono::milliseconds reopenInterval {500};

constexpr abi::Guid unknownId {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void copyText(char* out, std::size_t size, const std::string& text)
{
    std::snprintf(out, size, "%s", text.c_str());
}

std::string runningProgram()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}
} // namespace

DozeruDriver::DozeruDriver(const Guid& id) : classId(id) {}

DozeruDriver::~DozeruDriver()
{
    // A std::thread destroyed while joinable ends the process, so the thread has to be joined
    // before the members go.
    stop();
}

abi::Result DozeruDriver::queryInterface(const Guid& id, void** object)
{
    if (object == nullptr)
        return abi::resultFail;
    if (id == classId || id == unknownId)
    {
        addRef();
        *object = this;
        return abi::resultOk;
    }
    *object = nullptr;
    return abi::resultNoInterface;
}

std::uint32_t DozeruDriver::addRef()
{
    return ++references;
}

std::uint32_t DozeruDriver::release()
{
    // The count is kept in a local because the object, and references with it, is gone after the
    // delete.
    const std::uint32_t left = --references;
    if (left == 0)
        delete this;
    return left;
}

bool DozeruDriver::init(void*)
{
    Tessera::Platform::RegistryHive hive;
    using Status = Tessera::Platform::RegistryStore::Status;
    const auto status = Tessera::Platform::RegistryStore::forCurrentUser().read(hive);
    if (status != Status::ok && status != Status::missing) // a missing store holds no configuration
    {
        error = "the registry store cannot be read";
        return false;
    }
    settings = DozeruSettings::read(hive, sonaro::SoundCardFilters::list(), runningProgram(), error);
    return settings.has_value();
}

void DozeruDriver::getDriverName(char text[32])
{
    copyText(text, 32, name);
}

void DozeruDriver::getErrorMessage(char text[124])
{
    copyText(text, 124, error);
}

abi::DriverError DozeruDriver::getChannels(std::int32_t* inputs, std::int32_t* outputs)
{
    if (!settings)
        return abi::driverNotPresent;
    *inputs = 2;
    *outputs = 2;
    return abi::driverOk;
}

abi::DriverError DozeruDriver::getChannelName(std::int32_t channel, bool isInput, char text[32])
{
    if (!settings || channel < 0 || channel > 1)
        return abi::driverInvalidParameter;
    const auto& card = isInput ? settings->recording : settings->playback;
    copyText(text, 32, card.friendlyName + " " + std::to_string(channel + 1));
    return abi::driverOk;
}

abi::DriverError DozeruDriver::getBufferSize(std::int32_t* minimum, std::int32_t* maximum, std::int32_t* preferred,
                                             std::int32_t* granularity)
{
    if (!settings)
        return abi::driverNotPresent;
    *minimum = *maximum = *preferred = settings->bufferSize;
    *granularity = 0;
    return abi::driverOk;
}

abi::DriverError DozeruDriver::getLatencies(std::int32_t* in, std::int32_t* out)
{
    // One buffer is counted for the recording and two for the playback: with 480 frames, 480 in
    // and 960 out. PulseStream asks the server for the same amounts.
    if (!settings)
        return abi::driverNotPresent;
    *in = settings->bufferSize;
    *out = 2 * settings->bufferSize;
    return abi::driverOk;
}

abi::DriverError DozeruDriver::canSampleRate(double r)
{
    return r == 48000.0 || r == 96000.0 ? abi::driverOk : abi::driverNoClock;
}

abi::DriverError DozeruDriver::getSampleRate(double* r)
{
    *r = rate;
    return abi::driverOk;
}

abi::DriverError DozeruDriver::setSampleRate(double r)
{
    if (canSampleRate(r) != abi::driverOk || running)
        return abi::driverNoClock;
    rate = int(r);
    return abi::driverOk;
}

abi::DriverError DozeruDriver::createBuffers(std::int32_t n, const abi::HostCallbacks* callbacks)
{
    if (!settings)
        return abi::driverNotPresent;
    if (running || callbacks == nullptr || callbacks->process == nullptr || n != settings->bufferSize)
        return abi::driverInvalidMode;
    frames = n;
    host = *callbacks;
    interleavedIn.assign(std::size_t(n) * 2, 0.0f);
    interleavedOut.assign(std::size_t(n) * 2, 0.0f);
    // Four planes of n samples, two in and two out; with n = 480 that is 1920 floats, and run
    // points at offsets 0, 480, 960 and 1440.
    channels.assign(std::size_t(n) * 4, 0.0f);
    return abi::driverOk;
}

abi::DriverError DozeruDriver::disposeBuffers()
{
    // The thread has to end before host is cleared, as it calls host.process. With frames at 0,
    // start refuses until createBuffers has run again.
    stop();
    frames = 0;
    host = {};
    return abi::driverOk;
}

abi::DriverError DozeruDriver::start()
{
    if (running)
        return abi::driverOk;
    if (frames == 0)
        return abi::driverInvalidMode;
    input = CardStream::open(settings->recording, CardStream::Direction::recording, rate, frames, error);
    if (input != nullptr)
        output = CardStream::open(settings->playback, CardStream::Direction::playback, rate, frames, error);
    if (input == nullptr || output == nullptr)
    {
        // When only the playback card failed, the recording stream is already open and is closed
        // again here, so a failed start leaves no stream behind.
        input.reset();
        return abi::driverHardwareMalfunction;
    }
    running = true;
    thread = std::thread([this] { run(); });
    return abi::driverOk;
}

abi::DriverError DozeruDriver::stop()
{
    // The flag ends the loop after the current pass, and the streams may go only after the join
    // because run uses them. A second call finds nothing to join and does no harm.
    running = false;
    if (thread.joinable())
        thread.join();
    input.reset();
    output.reset();
    return abi::driverOk;
}

bool DozeruDriver::reopenIfGone(std::unique_ptr<CardStream>& stream, const sonaro::SoundCardFilter& card,
                                CardStream::Direction direction)
{
    if (!stream->isGone())
        return false;
    std::string why;
    // A failed try leaves the old stream in place, so run never meets a null pointer. The reason
    // goes to a local, as the host can read error through getErrorMessage while this thread runs.
    auto again = CardStream::open(card, direction, rate, frames, why);
    if (again == nullptr)
        return false;
    stream = std::move(again);
    return true;
}

// Driver thread. Passes 0 to 3 drop nothing, pass 4 drops the start-up backlog, and from then on
// pass stays at 5, where the watch decides.
void DozeruDriver::run()
{
    const auto n = std::size_t(frames);
    float* in[2] = {channels.data(), channels.data() + n};
    float* out[2] = {channels.data() + 2 * n, channels.data() + 3 * n};
    std::optional<BacklogWatch> backlog;
    backlog.emplace(frames, input->deliveryFrames(), rate);
    auto nextReopen = std::chrono::steady_clock::now();
    for (int pass = 0; running; pass = std::min(pass + 1, startBuffers + 1))
    {
        // A card that went (a microphone unplugged, the sound server
        // restarted) is opened again twice a second until it is back; the
        // other card keeps the pace meanwhile, the gone one gives silence.
        if (const auto now = std::chrono::steady_clock::now(); now >= nextReopen)
        {
            nextReopen = now + reopenInterval;
            if (reopenIfGone(input, settings->recording, CardStream::Direction::recording))
            {
                // The new stream may deliver in pieces of another size, so the watch is made anew;
                // pass returns to 0 so that this stream's start-up backlog is dropped too.
                backlog.emplace(frames, input->deliveryFrames(), rate);
                pass = 0;
            }
            reopenIfGone(output, settings->playback, CardStream::Direction::playback);
        }
        // The recording card's pace is the driver's clock. What it recorded while
        // both cards started (the playback card's first buffers fill without
        // waiting) would stay behind as latency for good: it is dropped once.
        // Later, what piles up while this thread is held up (a busy machine) is
        // dropped once it stays (BacklogWatch), so that a stall costs a gap in
        // the sound but no lasting delay.
        if (pass == startBuffers || (pass > startBuffers && backlog->dropNow(input->backlogFrames())))
            input->discardBacklog();
        input->read(interleavedIn.data(), frames);
        for (std::size_t i = 0; i < n; ++i)
        {
            in[0][i] = interleavedIn[2 * i];
            in[1][i] = interleavedIn[2 * i + 1];
        }
        // The host has to fill out on each call: it still holds the previous pass's samples.
        host.process(host.context, in, out, frames);
        for (std::size_t i = 0; i < n; ++i)
        {
            interleavedOut[2 * i] = out[0][i];
            interleavedOut[2 * i + 1] = out[1][i];
        }
        // A failed write may return at once, and with the recording gone as well nothing else
        // might slow the loop. For 480 frames at 48000 Hz the sleep is 10000 microseconds.
        if (!output->write(interleavedOut.data(), frames))
            usleep(useconds_t(n * 1000000 / std::size_t(rate))); // keep the pace of a failed card
    }
}

} // namespace dozeru
