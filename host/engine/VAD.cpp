/*
 * Carries audio between the virtual card's driver and three rings on a thread of its own. About
 * every two milliseconds a pass fetches music and listen-only blocks from the driver into their
 * rings and sends waiting microphone samples the other way. The request and reply buffers are
 * reused by each exchange: the first word holds a command or a byte count, and the audio follows
 * it. At 48000 incoming blocks are halved and outgoing ones doubled; otherwise the sizes stay as
 * they are.
 */
#include "engine/VAD.h"

#include "engine/LinkBlocks.h"

#include <algorithm>
#include <cstring>
#include <span>

#ifndef SONARO_LINK_MASK
#error "SONARO_LINK_MASK (the link's masking word) is a setting of the build"
#endif

namespace sonaro
{
namespace
{
constexpr std::size_t words = VirtualCardDriver::bufferBytes / sizeof(std::int32_t);
constexpr std::size_t audioBytes = VirtualCardDriver::bufferBytes - sizeof(std::int32_t);

std::span<std::byte> bytesOf(std::vector<std::int32_t>& buffer)
{
    return {reinterpret_cast<std::byte*>(buffer.data()), VirtualCardDriver::bufferBytes};
}
} // namespace

VAD::VAD() : VAD(VirtualCardDriver::create()) {}

VAD::VAD(std::unique_ptr<VirtualCardDriver> d)
    : juce::Thread("vad thread"), driver(std::move(d)), request(words), reply(words), staging(words)
{
}

// The thread has to end before the driver is closed, since a pass may be using it.
VAD::~VAD()
{
    stop();
    driver->close();
}

void VAD::stop()
{
    // The exit flag is set before the wake-up, so the thread finds it when its wait ends early; -1
    // waits for the end without a time limit.
    signalThreadShouldExit();
    notify();
    stopThread(-1);
}

void VAD::prepareRun()
{
    currentRate = requestedRate.load(std::memory_order_relaxed);
    previousFrame[0] = previousFrame[1] = 0;
    startCounter = 0;
    // The link thread appends to the music and listen-only rings and takes from the
    // microphone's; the audio callback may be running meanwhile.
    music.clearFromProducer();
    listenOnly.clearFromProducer();
    mic.clear();
}

void VAD::run()
{
    setPriority(juce::Thread::Priority::highest);
    prepareRun();
    while (!threadShouldExit())
    {
        wait(2);
        if (threadShouldExit())
            break;
        runPass();
    }
}

// Returns the audio's size in bytes, rounded down to whole frames, or 0 when the call failed or
// the count does not fit the buffer. The audio stays in reply from its second word until the next
// exchange.
std::size_t VAD::fetch(Command command)
{
    request[0] = command;
    if (!driver->control(bytesOf(request), bytesOf(reply)))
        return 0;
    const std::int32_t count = reply[0];
    if (count <= 0 || std::size_t(count) > audioBytes)
        return 0;
    return std::size_t(count) / LinkBlocks::frameBytes * LinkBlocks::frameBytes;
}

void VAD::runPass()
{
    if (wanted && !driver->isOpen() && ++passesClosed >= reopenPasses)
    {
        passesClosed = 0;
        driver->open();
    }

    const bool halving = currentRate == 48000;
    std::int32_t* const audio = reply.data() + 1;

    if (music.fill() < fetchLimit() && driver->isOpen())
    {
        std::size_t n = fetch(readMusic);
        if (n > 0)
        {
            if (halving)
                n = LinkBlocks::halve(audio, n);
            // Counts blocks that arrived, not passes, so an idle driver does not use up the
            // silence.
            if (startCounter < startSilenceBlocks)
            {
                std::memset(audio, 0, n);
                ++startCounter;
            }
            if (musicTreatments.process(audio, n / sizeof(std::int32_t)))
                music.append(audio, n);
        }
    }

    if (listenOnly.fill() < fetchLimit() && driver->isOpen())
    {
        std::size_t n = fetch(readListenOnly);
        if (n > 0)
        {
            if (halving)
                n = LinkBlocks::halve(audio, n);
            listenOnly.append(audio, n);
        }
    }

    if (mic.fill() > 0 && driver->isOpen())
        sendMicrophone();
}

void VAD::sendMicrophone()
{
    const bool doubling = currentRate == 48000;
    // A doubled block must fit the request after its command word.
    const std::size_t most = doubling ? audioBytes / 2 / LinkBlocks::frameBytes * LinkBlocks::frameBytes
                                      : audioBytes / LinkBlocks::frameBytes * LinkBlocks::frameBytes;
    const std::size_t k = std::min({mic.fill(), sendLimit(), most});
    if (k == 0 || mic.take(staging.data(), k) != k)
        return;

    std::int32_t* const audio = request.data() + 1;
    std::size_t n = k;
    // previousFrame carries the interpolation across block borders; prepareRun clears it.
    if (doubling)
        n = LinkBlocks::doubleInterpolated(staging.data(), k, audio, previousFrame);
    else
        std::memcpy(audio, staging.data(), k);

    // Masking comes last, because the interpolation needs the plain sample values.
    LinkBlocks::mask(audio, n / sizeof(std::int32_t), std::uint32_t(SONARO_LINK_MASK));
    reply[0] = std::int32_t(n);
    request[0] = writeMic;
    driver->control(bytesOf(request), bytesOf(reply));
}

} // namespace sonaro
