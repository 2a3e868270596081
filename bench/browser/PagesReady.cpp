// The embedded browser's start: from starting the helper to the shop pages being
// ready (onlinePagesReady: both shop pages have their documents) against the
// reference service, with a fresh browser store each run, and the memory of the
// helper with the engine processes it starts (resident and proportional set sizes,
// summed over the process tree). Needs an X display (bench/browser/pages_ready.sh
// brings a private one).
//   browser_pages_ready <cefclient> [runs, default 5]
#include "browser/BrowserHost.h"
#include "browser/BrowserWindows.h"
#include "service/ReferenceService.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Reads the kernel's space-separated list of child process ids. A process that has already exited
// has no such file, so the stream fails at once and the list comes back empty.
std::vector<int> childrenOf(int pid)
{
    std::vector<int> children;
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    while (file >> child)
        children.push_back(child);
    return children;
}

/** kB of "Rss:" and "Pss:" of one process (smaps_rollup). */
std::pair<long, long> memoryOf(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long rss = 0, pss = 0;
    // Every line is split into a key and a number: "Rss:   2048 kB" gives key "Rss:" and kb 2048.
    // Lines with other keys are passed over, and a file that cannot be opened leaves both sums at
    // 0.
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string key;
        long kb = 0;
        words >> key >> kb;
        if (key == "Rss:")
            rss = kb;
        else if (key == "Pss:")
            pss = kb;
    }
    return {rss, pss};
}

// Adds the process and, by recursion, its descendants to the caller's totals. It never clears
// them, so the caller must zero all three first. Shared pages count in full for each process in
// rss but only by share in pss, so only the pss sum avoids counting them repeatedly.
void treeMemory(int pid, long& rss, long& pss, int& processes)
{
    const auto [r, p] = memoryOf(pid);
    rss += r;
    pss += p;
    ++processes;
    for (const int child : childrenOf(pid))
        treeMemory(child, rss, pss, processes);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: browser_pages_ready <cefclient> [runs]\n");
        return 2;
    }
    // An absolute argument is taken as it stands; a relative one is resolved against the working
    // directory.
    const juce::File helper(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    // At least one run, even for "0" or text that is no number, so that readyMs is never empty
    // when the median is taken.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "browser_pages_ready: no X display\n");
        return 1;
    }

    juce::TemporaryFile contentFolder;
    contentFolder.getFile().getChildFile("sound/pack").createDirectory();
    contentFolder.getFile().getChildFile("sound/pack/rain.mp3").replaceWithText("x");
    ReferenceService service;
    ReferenceService::Options options;
    options.contentFolder = contentFolder.getFile();
    if (!service.start(options))
        return 1;
    const juce::String base(service.address());

    std::vector<double> readyMs;
    long rssKb = 0, pssKb = 0;
    int processes = 0;
    for (int run = 0; run < runs; ++run)
    {
        const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 900,
                                                  800, 0, 0, 0);
        XMapWindow(display, parent);
        // Xlib buffers requests. The sync makes the server create the window before its id is
        // handed on to the browsers.
        XSync(display, False);
        juce::TemporaryFile cache;
        auto host = std::make_unique<BrowserHost>(base, BrowserHost::Program{});
        // The clock starts after the host object is built, so its construction is not part of the
        // result.
        const auto start = std::chrono::steady_clock::now();
        if (!host->start(helper, cache.getFile()))
        {
            std::fprintf(stderr, "browser_pages_ready: cannot start %s\n", argv[1]);
            return 1;
        }
        const juce::Rectangle<int> hidden(100, 0, 700, 800);
        host->createBrowser(parent, hidden, BrowserWindows::downloadSound, base + "/down-sound");
        host->createBrowser(parent, hidden, BrowserWindows::news, base + "/bbs");
        host->createBrowser(parent, hidden, BrowserWindows::downloadEffect, base + "/down-effect");
        // Polled every millisecond, which bounds how finely the time is resolved. The wait ends
        // early if the helper stops running or 60 seconds have passed.
        while (!host->onlinePagesReady())
        {
            if (!host->isRunning()
                || std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
            {
                std::fprintf(stderr, "browser_pages_ready: the pages did not get ready\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        readyMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Memory once the pages have settled.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Cleared each run, so the printed memory is that of the last run, not a sum.
        rssKb = pssKb = 0;
        processes = 0;
        // Must come before the host is reset, while the process id can still be looked up.
        treeMemory(host->helperProcessId(), rssKb, pssKb, processes);
        // The host goes first, before the parent window and the store folder it was given.
        host.reset();
        XDestroyWindow(display, parent);
        XSync(display, False);
        cache.getFile().deleteRecursively();
    }
    service.stop();
    contentFolder.getFile().deleteRecursively();
    XCloseDisplay(display);

    std::sort(readyMs.begin(), readyMs.end());
    // The median is the middle entry of the sorted times: index 2 of 5 runs. With an even count it
    // is the upper of the two middle ones, index 2 of 4.
    std::printf("helper start to onlinePagesReady (3 pages, fresh store), %d runs: "
                "median %.0f ms, min %.0f ms, max %.0f ms\n",
                runs, readyMs[readyMs.size() / 2], readyMs.front(), readyMs.back());
    // The count includes the helper itself, hence the minus one: a tree of 6 processes prints 5.
    std::printf("helper memory with its %d engine processes (last run): RSS %.1f MB, PSS %.1f MB\n",
                processes - 1, double(rssKb) / 1024.0, double(pssKb) / 1024.0);
    return 0;
}
