#pragma once

#include <juce_core/juce_core.h>

/** What a service request (sendServiceRequest) brought back. */
struct ServiceResponse
{
    enum class Outcome
    {
        noResponse, ///< no connection or no answer
        complete,   ///< an answer with status and headers; for status 200 the whole body
        badBody     ///< status 200, but the body was cut off or larger than allowed
    };

    Outcome outcome = Outcome::noResponse;
    int statusCode = 0;
    juce::StringPairArray headers; ///< of the last answer (names compare case-insensitively)
    juce::MemoryBlock body;        ///< read only for status 200

    /** The one success of every service call: status 200 and the whole body. */
    bool succeeded() const { return outcome == Outcome::complete && statusCode == 200; }

    /** The body as UTF-8 text (the account and information calls). */
    juce::String bodyText() const;
};
