// sonaro_hook_probe: runs the global keyboard hook and prints every key code it
// reports, for end-to-end tests of the hook.
//
//   sonaro_hook_probe
//
// Prints "ready" once the hook observes keys (or "no-hook" and exits 3 when it
// cannot be installed), then one line per key press: the key code in hex
// ("0x00410002" is Ctrl+A). SIGTERM or SIGINT ends the hook through its quit();
// the probe then prints "stopped" and exits 0.

#include "platform/KeyboardHook.h"

#include <csignal>
#include <cstdio>

namespace
{
sonaro::KeyboardHook* running = nullptr;

extern "C" void onSignal(int)
{
    if (running)
        running->quit();
}

} // namespace

int main()
{
    auto hook = sonaro::KeyboardHook::create();
    if (!hook->install())
    {
        std::printf("no-hook\n");
        return 3;
    }
    running = hook.get();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::printf("ready\n");
    std::fflush(stdout);
    hook->run(
        [](int keyCode)
        {
            std::printf("0x%08x\n", static_cast<unsigned>(keyCode));
            std::fflush(stdout);
        });
    std::printf("stopped\n");
    return 0;
}
