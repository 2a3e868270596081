// studio_recording: a long take in a studio slot, faster than real time.
//
//   studio_recording [--minutes M] [--speed S] [--block B]
//
// A fake input device (44100 Hz stereo sine, blocks of B samples, default 2560 as the
// studio asks for) feeds the slot's recorder from a thread of its own at S times real
// time (default 20; 0 = as fast as it can) for M minutes of audio (default 10). The
// test thread plays the message thread: every 100 ms of recorded audio it runs the
// view's timer work and paints the whole view (710 x 200, the page's width less the
// buttons) into an image, as the page does while a take grows. Printed: blocks fed and
// lost, the take's length on disk against the audio fed (they must match within one
// block), the wall time, and the view's update + paint cost per minute of the take.

#include "studio/DemoThumbnailComp.h"
#include "studio/testing/FakeRecordDevice.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double argument(int argc, char** argv, const char* name, double fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atof(argv[i + 1]);
    return fallback;
}
} // namespace

int main(int argc, char** argv)
{
    const double minutes = argument(argc, argv, "--minutes", 10);
    const double speed = argument(argc, argv, "--speed", 20);
    const int block = (int) argument(argc, argv, "--block", 2560);
    const double rate = 44100;
    const juce::int64 totalBlocks = (juce::int64) (minutes * 60 * rate / block);

    // No display is needed to paint into an image.
    if (std::getenv("DISPLAY") == nullptr)
        setenv("DISPLAY", ":sonaro-bench-has-no-display", 1);
    juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-studio-bench", "");
    folder.createDirectory();
    const auto file = folder.getChildFile("rec1.flac");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::AudioTransportSource transport;
    sonaro::DemoThumbnailComp view(formats, transport);
    view.setSize(710, 200);
    auto& recorder = view.getRecorder();

    sonaro::test::FakeRecordDevice device(rate, 2, block);
    recorder.audioDeviceAboutToStart(&device);
    if (!recorder.start(file))
    {
        std::fprintf(stderr, "the recorder did not start\n");
        return 1;
    }

    std::atomic<juce::int64> blocksFed{0};
    const auto blockTime = std::chrono::duration<double>(block / rate / (speed > 0 ? speed : 1));
    const auto start = Clock::now();
    std::thread feeder([&] {
        for (juce::int64 b = 0; b < totalBlocks; ++b)
        {
            if (speed > 0)
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Clock::duration>(blockTime * (double) (b + 1)));
            device.deliver(recorder);
            blocksFed = b + 1;
        }
    });

    // The view's work per minute of the take: updates + paints, in microseconds.
    const int minutesTotal = (int) std::ceil(minutes);
    std::vector<double> costSum((size_t) minutesTotal, 0), costMax((size_t) minutesTotal, 0);
    std::vector<int> frames((size_t) minutesTotal, 0);
    juce::Image image(juce::Image::ARGB, 710, 200, true);
    double nextFrameAt = 0.1;
    while (blocksFed.load() < totalBlocks)
    {
        const double recorded = recorder.getSamplesRecorded() / rate;
        if (recorded < nextFrameAt)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        nextFrameAt = recorded + 0.1;
        const auto t0 = Clock::now();
        view.update();
        {
            juce::Graphics g(image);
            view.paintEntireComponent(g, false);
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const auto m = (size_t) std::min(minutesTotal - 1, (int) (recorded / 60));
        costSum[m] += us;
        costMax[m] = std::max(costMax[m], us);
        ++frames[m];
    }
    feeder.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const auto take = recorder.stop();

    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatReader> reader(flac.createReaderFor(file.createInputStream().release(), true));
    const juce::int64 onDisk = reader != nullptr ? reader->lengthInSamples : -1;
    const juce::int64 fed = totalBlocks * block;

    std::printf("take: %.1f min of 44100 Hz stereo in blocks of %d at %gx real time (%s)\n", minutes,
                block, speed, speed > 0 ? "paced" : "unpaced");
    std::printf("blocks fed %lld, lost %d; samples fed %lld, on disk %lld (difference %lld = %.2f blocks)\n",
                (long long) totalBlocks, take.lostBlocks, (long long) fed, (long long) onDisk,
                (long long) (fed - onDisk), (double) (fed - onDisk) / block);
    std::printf("stream failed: %s; FLAC size %.1f MB; wall time %.1f s (%.1fx real time)\n",
                take.streamFailed ? "yes" : "no", file.getSize() / 1e6, wall, minutes * 60 / wall);
    std::printf("view update + paint per frame (every 100 ms of take), by minute of the take:\n");
    for (int m = 0; m < minutesTotal; ++m)
        if (frames[(size_t) m] > 0)
            std::printf("  minute %2d: %4d frames, mean %7.1f us, max %7.1f us\n", m + 1, frames[(size_t) m],
                        costSum[(size_t) m] / frames[(size_t) m], costMax[(size_t) m]);
    folder.deleteRecursively();
    const bool ok = take.lostBlocks == 0 && onDisk == fed && !take.streamFailed;
    std::printf("%s\n", ok ? "OK: no lost blocks, the take is as long as the audio fed"
                           : "FAILED: blocks were lost or the take is short");
    return ok ? 0 : 1;
}
