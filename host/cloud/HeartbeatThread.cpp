/*
 * Loops on its own thread, waiting first and then sending, so no request goes out at the start.
 */
#include "cloud/HeartbeatThread.h"

#include "cloud/ServiceRequest.h"

HeartbeatThread::HeartbeatThread(const std::atomic<bool>& loggedIn_, int intervalMs_)
    : Thread("beat-thread"), loggedIn(loggedIn_), intervalMs(intervalMs_)
{
}

HeartbeatThread::~HeartbeatThread()
{
    // -1 waits without a time limit, so run has ended before the members it uses are destroyed.
    stopThread(-1);
}

void HeartbeatThread::run()
{
    while (!threadShouldExit())
    {
        wait(intervalMs);
        if (threadShouldExit() || !loggedIn.load())
            continue;
        ServiceRequest request;
        request.path = "/get-login-status";
        request.sendCookie = true;
        sendServiceRequest(request);
        ++sent;
    }
}
