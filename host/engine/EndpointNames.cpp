#include "engine/EndpointNames.h"

#include <algorithm>

namespace sonaro
{
namespace
{
char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

/** Whether text contains part, ASCII letters compared without case. The
    parts' only letters with a case are ASCII, and folding only those leaves
    the UTF-8 of every other character as it is. */
bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return foldAscii(a) == foldAscii(b); })
           != text.end();
}
} // namespace

bool EndpointNames::isVirtualCard(std::string_view friendlyName)
{
    return containsIgnoringCase(friendlyName, cardName);
}

bool EndpointNames::isListenOnly(std::string_view friendlyName)
{
    return containsIgnoringCase(friendlyName, listenOnlyName);
}

bool EndpointNames::isSecondary(std::string_view friendlyName)
{
    return containsIgnoringCase(friendlyName, "midi") || containsIgnoringCase(friendlyName, "digital");
}

bool EndpointNames::isMainEndpoint(std::string_view friendlyName)
{
    return isVirtualCard(friendlyName) && !isSecondary(friendlyName);
}

} // namespace sonaro
