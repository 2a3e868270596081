/*
 * Turns parameters into a form body, escaping names and values byte by byte before joining them,
 * so that a "&" or "=" inside a value cannot pass for a separator.
 */
#include "cloud/FormEncoding.h"

juce::String FormEncoding::escape(const juce::String& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    juce::String out;
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Where char is signed, a byte from 0x80 up would be negative and index outside hex. As
        // unsigned, 0xE4 gives digits 14 and 4, hence "%E4".
        const auto byte = static_cast<unsigned char>(*p);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' ||
                           byte == '.' || byte == '~' || byte == '(' || byte == ')';
        if (plain)
            out += char(byte);
        else
        {
            const char escaped[] = {'%', hex[byte >> 4], hex[byte & 15], 0};
            out += escaped;
        }
    }
    return out;
}

juce::String FormEncoding::encode(const std::vector<FormParameter>& parameters)
{
    juce::StringArray pairs;
    for (const auto& parameter : parameters)
        pairs.add(parameter.value.isEmpty()
                      ? escape(parameter.name)
                      : escape(parameter.name) + "=" + escape(parameter.value));
    return pairs.joinIntoString("&");
}
