#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One form parameter of a service request. */
struct FormParameter
{
    juce::String name;
    juce::String value;
};

/** The body of a service request (application/x-www-form-urlencoded):
    name=value pairs in the caller's order joined with "&"; every byte of the
    UTF-8 text other than ASCII letters, digits and _ - . ~ ( ) is written as
    "%" and two upper-case hexadecimal digits (a space too); a parameter with
    an empty value is written as its name alone. */
class FormEncoding
{
public:
    static juce::String escape(const juce::String& text);
    static juce::String encode(const std::vector<FormParameter>& parameters);
};
