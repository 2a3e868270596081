#pragma once

#include "cloud/FormEncoding.h"
#include "cloud/ServiceResponse.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

/** One call of the service, as every account and download call makes it:
    a POST to address + path with the form parameters in the body (also with
    none), the session cookie header when asked, the time-outs and the limit
    on the answer's size. */
struct ServiceRequest
{
    juce::String path;                     ///< starts with "/"
    std::vector<FormParameter> parameters; ///< in this order
    bool sendCookie = false;
    /** Used instead of the service base address when not empty (download
        contents take their address from the web page). */
    juce::String addressPrefix;
    /** Connection time-out, and the time an answer may stall. */
    int timeoutMs = 30000;
    /** Larger bodies are failures (the program would not fit them anyway). */
    std::size_t maxBodyBytes = 256 * 1024 * 1024;
};

/** Makes the request and reads the answer; blocks its thread (never the
    message thread) for up to the time-outs. The request is sent with
    "Content-Type: application/x-www-form-urlencoded", the user agent "juce"
    and, when asked, "Cookie:" + name + "=" + value of SessionCookie (just
    "Cookie:=" before any login). Redirects (301, 302, 303, 307) are followed
    by this code, up to 5, each again as the same POST; a sixth redirect, or
    one to the same address, ends the chain and is the answer. No cookies of
    its own, no cache. Any thread. */
ServiceResponse sendServiceRequest(const ServiceRequest& request);
