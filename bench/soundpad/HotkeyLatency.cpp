// soundpad_hotkey_latency: how long a bound hotkey takes to start the player.
//
//   soundpad_hotkey_latency [--presses N] [--player PROGRAM]
//
// Needs DISPLAY (a private Xvfb: run_hotkey_latency.sh starts one). Installs the
// keyboard hook on its own thread with one binding (F9), as the sound pad does:
// a lookup under a lock, then SoundPlayer::play. The player is the fake player
// (as "crown" in a temporary program folder), which writes the CLOCK_MONOTONIC
// time it started into the "sound file", a FIFO. Each of N presses typed through
// XTEST is timed from just before XTestFakeKeyEvent to the player's start; the
// median and 99th percentile are printed in milliseconds. A window of the tool
// has the keyboard focus, as some program always has on a desktop.

#include "platform/KeyboardHook.h"
#include "soundpad/SoundPlayer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#ifndef SOUNDPAD_FAKE_PLAYER
#define SOUNDPAD_FAKE_PLAYER ""
#endif

namespace
{

std::int64_t monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/** Reads the start time a player wrote into the FIFO; -1 after 2 s without. */
std::int64_t readStartTime(int fifo)
{
    pollfd fd = {fifo, POLLIN, 0};
    if (::poll(&fd, 1, 2000) <= 0)
        return -1;
    std::int64_t ns = -1;
    return ::read(fifo, &ns, sizeof ns) == sizeof ns ? ns : -1;
}

/** Maps a window of ours and gives it the keyboard focus, standing in for the
    program the user types into. The X server sends recorded events to the hook
    when it next writes to any client; on a desktop the focused program's key
    events make it do so at once, and here this window's do. */
void takeKeyboardFocus(Display* display)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

/** Drops start times of earlier presses that came too late and the focused
    window's key events. */
void discardPending(int fifo, Display* display)
{
    std::int64_t stale;
    while (::read(fifo, &stale, sizeof stale) > 0)
    {
    }
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

double percentile(std::vector<double> sorted, double p)
{
    const auto index = static_cast<size_t>(p / 100.0 * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

int fail(const char* what)
{
    std::fprintf(stderr, "soundpad_hotkey_latency: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int presses = 200;
    std::string player = SOUNDPAD_FAKE_PLAYER;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--presses")
            presses = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--player")
            player = argv[i + 1];
    }
    if (player.empty() || ::access(player.c_str(), X_OK) != 0)
        return fail("no fake player");

    char folderTemplate[] = "/tmp/soundpad-latency-XXXXXX";
    if (!::mkdtemp(folderTemplate))
        return fail("no temporary folder");
    const std::string folder = folderTemplate;
    const std::string crown = folder + "/crown";
    const std::string sound = folder + "/sound.mp3";
    if (::symlink(player.c_str(), crown.c_str()) != 0 || ::mkfifo(sound.c_str(), 0600) != 0)
        return fail("cannot prepare the program folder");
    // Opened for reading and writing: never blocks, and never sees an end of file
    // between players.
    const int fifo = ::open(sound.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);

    Display* display = XOpenDisplay(nullptr);
    if (fifo < 0 || !display)
        return fail("no display (set DISPLAY, e.g. to a private Xvfb)");
    const KeyCode f9 = XKeysymToKeycode(display, XK_F9);
    takeKeyboardFocus(display);

    sonaro::SoundPlayer soundPlayer{juce::File(folder)};
    std::mutex bindingsLock;
    const std::unordered_map<int, juce::File> bindings = {{0x78 << 16, juce::File(sound)}};

    std::atomic<std::int64_t> hookSawKey{0}; // written by the hook thread
    auto hook = sonaro::KeyboardHook::create();
    if (!hook->install())
        return fail("the keyboard hook cannot be installed");
    std::thread hookThread(
        [&]
        {
            hook->run(
                [&](int keyCode)
                {
                    hookSawKey.store(monotonicNs());
                    juce::File file;
                    {
                        const std::lock_guard<std::mutex> held(bindingsLock);
                        const auto found = bindings.find(keyCode);
                        if (found == bindings.end())
                            return;
                        file = found->second;
                    }
                    soundPlayer.play(file, 1000);
                });
        });

    std::vector<double> latenciesMs, toHookMs;
    int missed = 0;
    constexpr int warmUp = 10;
    for (int i = 0; i < warmUp + presses; ++i)
    {
        discardPending(fifo, display);
        const std::int64_t before = monotonicNs();
        XTestFakeKeyEvent(display, f9, True, CurrentTime);
        XTestFakeKeyEvent(display, f9, False, CurrentTime);
        XFlush(display);
        const std::int64_t started = readStartTime(fifo);
        if (started < 0)
            ++missed;
        else if (i >= warmUp)
        {
            latenciesMs.push_back(double(started - before) / 1e6);
            toHookMs.push_back(double(hookSawKey.load() - before) / 1e6);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    hook->quit();
    hookThread.join();
    soundPlayer.stop();
    XCloseDisplay(display);
    ::close(fifo);
    ::unlink(sound.c_str());
    ::unlink(crown.c_str());
    ::rmdir(folder.c_str());

    if (latenciesMs.empty())
        return fail("the player never started");
    std::sort(latenciesMs.begin(), latenciesMs.end());
    std::sort(toHookMs.begin(), toHookMs.end());
    std::printf("hotkey to player start, %zu presses (%d missed): median %.3f ms, p99 %.3f ms, "
                "min %.3f ms, max %.3f ms\n",
                latenciesMs.size(), missed, percentile(latenciesMs, 50),
                percentile(latenciesMs, 99), latenciesMs.front(), latenciesMs.back());
    std::printf("  of which key press to hook callback: median %.3f ms, p99 %.3f ms\n",
                percentile(toHookMs, 50), percentile(toHookMs, 99));
    return missed == 0 ? 0 : 1;
}
