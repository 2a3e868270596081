#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <utility>

namespace sonaro
{

namespace
{

// Written by the signal handler, read and cleared by the message thread.
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How often the message thread looks at the flag: quick enough for a person or a test,
// cheap enough to go unnoticed.
constexpr int pollMilliseconds = 100;

extern "C" void onQuitSignal(int signalNumber)
{
    quitRequested.store(true);
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit_) : onQuit(std::move(onQuit_))
{
    install();
    startTimer(pollMilliseconds);
}

QuitSignals::~QuitSignals()
{
    stopTimer();
}

void QuitSignals::install()
{
    std::signal(SIGTERM, onQuitSignal);
    std::signal(SIGINT, onQuitSignal);
}

bool QuitSignals::pending()
{
    return quitRequested.load();
}

void QuitSignals::timerCallback()
{
    if (quitRequested.exchange(false) && onQuit)
        onQuit();
}

} // namespace sonaro
