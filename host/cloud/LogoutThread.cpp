/*
 * Sends the logout request on its own thread and drops the browser's session once any answer has
 * come, whatever its status.
 */
#include "cloud/LogoutThread.h"

#include "cloud/BrowserSession.h"
#include "cloud/ServiceRequest.h"

LogoutThread::LogoutThread() : Thread("logout thread") {}

LogoutThread::~LogoutThread()
{
    stopThread(-1);
}

void LogoutThread::run()
{
    ServiceRequest request;
    request.path = "/logout";
    request.sendCookie = true;
    if (sendServiceRequest(request).outcome != ServiceResponse::Outcome::noResponse)
        BrowserSession::deleteBrowserSession();
}
