#pragma once

#include "engine/LinkRing.h"
#include "engine/MusicTreatments.h"
#include "platform/VirtualCardDriver.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace sonaro
{

/** The link to the virtual sound card ("vad thread"): about every 2 ms it
    fetches the music and the listen-only audio from the card's driver into
    their rings, after the music treatments, and sends the virtual
    microphone's ring to the driver. The card runs at 96000 frames per second;
    at an engine rate of 48000 the link halves what it fetches and doubles,
    interpolating, what it sends.

    The audio callback only appends to and takes from the rings; it never
    waits on the driver. Open, close, setRate and the thread's start and stop
    belong to the engine thread; the treatment switches to the message
    thread. All buffers are allocated here, none per pass. */
class VAD : public juce::Thread
{
public:
    /** The card's commands (word 0 of a request). */
    enum Command : std::int32_t
    {
        readMusic = 1,
        writeMic = 2,
        readListenOnly = 3
    };

    /** With the platform's driver. */
    VAD();
    /** With the given driver (tests). */
    explicit VAD(std::unique_ptr<VirtualCardDriver> driver);
    ~VAD() override;

    /** The rate of the engine; takes effect at the next thread start. */
    void setRate(int rate) { requestedRate.store(rate, std::memory_order_relaxed); }
    int getRate() const { return currentRate; }

    /** Opens the card's driver; while the link is wanted open, a driver that
        did not open (the card's service was not there) is tried again by the
        link thread every reopenPasses passes, so a service that comes (back)
        is found without the engine reopening. */
    bool openDriver()
    {
        wanted = true;
        passesClosed = 0;
        return driver->open();
    }
    void closeDriver()
    {
        wanted = false;
        driver->close();
    }
    bool isDriverOpen() const { return driver->isOpen(); }

    /** Stops the thread, waiting for it without time limit. */
    void stop();

    LinkRing& musicRing() { return music; }
    LinkRing& listenOnlyRing() { return listenOnly; }
    LinkRing& micRing() { return mic; }
    MusicTreatments& treatments() { return musicTreatments; }

    /** What the thread does when it starts: takes the requested rate, resets
        the previous frame and the start silence, empties the rings. */
    void prepareRun();

    /** One pass of the thread: music in, listen-only in, microphone out. */
    void runPass();

    /** Music and listen-only audio are fetched while their ring holds fewer
        bytes than this: 30 ms at the current rate. */
    std::size_t fetchLimit() const { return std::size_t(currentRate / 1000) * 240; }
    /** The virtual microphone gets at most this many bytes per pass: 10 ms. */
    std::size_t sendLimit() const { return std::size_t(currentRate / 1000) * 80; }

    /** Passes between two attempts to open a driver that is wanted open:
        about half a second. */
    static constexpr int reopenPasses = 250;

    /** Music blocks given as silence after each start. */
    static constexpr int startSilenceBlocks = 10;

    void run() override;

private:
    /** Sends command and answers the reply's audio byte count: 0 when the call
        failed or the count is not a positive number of whole frames that fits
        in the reply. */
    std::size_t fetch(Command command);
    void sendMicrophone();

    std::unique_ptr<VirtualCardDriver> driver;
    std::atomic<int> requestedRate {48000};
    int currentRate = 48000; // link thread while it runs

    LinkRing music, listenOnly, mic;
    MusicTreatments musicTreatments;

    /** Set by openDriver and closeDriver (engine thread), read by the link thread. */
    std::atomic<bool> wanted {false};

    // Link thread's own.
    int passesClosed = 0;
    std::int32_t previousFrame[2] {};
    int startCounter = 0;
    std::vector<std::int32_t> request, reply, staging;
};

} // namespace sonaro
