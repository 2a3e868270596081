// The download of one 20 MB sound archive from the reference service: time
// from the information request to the unpacked file, and the downloading
// process's peak memory above what it used before. The service runs in a
// child process, so its own memory does not count.
//   cloud_download_archive [megabytes] [runs]
#include "cloud/DownloadWorker.h"
#include "cloud/ServiceConfig.h"
#include "service/ReferenceService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char* argv[])
{
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const auto root = juce::File::createTempFile("download-bench");
    const auto content = root.getChildFile("content");
    const auto program = root.getChildFile("program");
    content.getChildFile("sound/pack").createDirectory();
    program.getChildFile("sound/bench").createDirectory();

    int ready[2];
    if (pipe(ready) != 0)
        return 1;
    const pid_t child = fork();
    if (child == 0)
    {
        // The sound is made here, so that its buffer does not count for the downloader.
        {
            // Random bytes: an MP3 hardly shrinks either.
            juce::MemoryBlock sound(std::size_t(megabytes) * 1024 * 1024);
            juce::Random random(1);
            random.fillBitsRandomly(sound.getData(), sound.getSize());
            content.getChildFile("sound/pack/big.mp3").replaceWithData(sound.getData(),
                                                                       sound.getSize());
        }
        ReferenceService service;
        ReferenceService::Options options;
        options.contentFolder = content;
        if (!service.start(options))
            _exit(1);
        const int port = service.port();
        if (write(ready[1], &port, sizeof port) != sizeof port)
            _exit(1);
        pause();
        _exit(0);
    }
    int port = 0;
    if (read(ready[0], &port, sizeof port) != sizeof port)
        return 1;
    const auto address = "http://127.0.0.1:" + juce::String(port);
    ServiceConfig::install(ServiceConfig(address, address + "/bbs"));

    DownloadItem item = DownloadItem::create(1, "pack/big", address);
    item.category = "bench";
    const DownloadWorker worker(program);
    const long before = peakKiB();
    double best = 1e9, total = 0;
    bool allComplete = true;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        allComplete = worker.download(item) == DownloadItem::complete && allComplete;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        total += seconds;
    }
    const long after = peakKiB();
    const auto unpacked = program.getChildFile("sound/bench/big.mp3").getSize();

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    root.deleteRecursively();

    std::printf("sound archive of %d MB (stored), %d runs: %s\n", megabytes, runs,
                allComplete ? "complete" : "FAILED");
    std::printf("download + unpack: best %.3f s, mean %.3f s (%.1f MB/s at best)\n", best,
                total / runs, megabytes / best);
    std::printf("peak memory of the downloading process: %.1f MB above its %.1f MB before "
                "(%.2f x the archive)\n",
                (after - before) / 1024.0, before / 1024.0,
                (after - before) / 1024.0 / megabytes);
    std::printf("unpacked file: %lld bytes\n", static_cast<long long>(unpacked));
    return allComplete ? 0 : 1;
}
