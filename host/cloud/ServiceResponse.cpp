#include "cloud/ServiceResponse.h"

juce::String ServiceResponse::bodyText() const
{
    const auto* text = static_cast<const char*>(body.getData());
    const int size = int(body.getSize());
    // Text that is not UTF-8 is no answer of the service: the caller sees an empty text.
    if (size == 0 || !juce::CharPointer_UTF8::isValidString(text, size))
        return {};
    return juce::String::fromUTF8(text, size);
}
