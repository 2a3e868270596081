/*
 * Finds "key=value" items by searching a private copy of the configuration text afresh on each
 * lookup. The integer and four-character lookups first fetch the value as a string and then
 * convert it, so all of them share the same matching rules.
 */
#include "shell/TSFEmbeddedConfiguration.h"

#include "shell/detail/EmbeddedConfigurationBlock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Tessera
{
namespace
{

bool isAsciiAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

TSFEmbeddedConfiguration::TSFEmbeddedConfiguration(std::string_view text)
    : configuration(text.substr(0, text.find('\0')))
{
}

// The length includes the terminating zero, which the constructor cuts off again, leaving 1472
// characters.
TSFEmbeddedConfiguration TSFEmbeddedConfiguration::builtIn()
{
    const char* block = detail::embeddedConfigurationText;
    return TSFEmbeddedConfiguration(std::string_view(block, blockLength));
}

bool TSFEmbeddedConfiguration::lookUpEmbeddedString(std::string_view key, std::string& out) const
{
    const std::string_view text = configuration;
    // An empty key would match everywhere without moving the search on.
    std::size_t from = key.empty() ? std::string_view::npos : 0;
    while (from != std::string_view::npos && from < text.size())
    {
        const std::size_t at = text.find(key, from);
        if (at == std::string_view::npos)
            break;
        const std::size_t end = at + key.size();
        // A match needs a character on both sides, so a key at the very start of the text is not
        // found.
        if (at == 0 || isAsciiAlphanumeric(text[at - 1]) || end >= text.size())
        {
            from = end;
            continue;
        }
        if (text[end] != '=')
        {
            from = end + key.size();
            continue;
        }
        const std::size_t valueEnd = text.find_first_of(",<", end + 1);
        if (valueEnd == std::string_view::npos)
            break;
        out.assign(text.substr(end + 1, valueEnd - end - 1));
        return true;
    }
    // Set only on failure, so a later successful lookup leaves the older message in place.
    diagnostic = "DEBUG NOTIFICATION: The embedded value '" + std::string(key) +
                 "' you were querying was not found!";
    return false;
}

bool TSFEmbeddedConfiguration::lookUpEmbeddedInt(std::string_view key, std::int32_t& out) const
{
    std::string value;
    if (!lookUpEmbeddedString(key, value))
        return false;
    errno = 0;
    char* end = nullptr;
    // Leading blanks are skipped and reading stops at the first non-digit. Where long has 32 bits,
    // strtol itself holds the value at the same limits.
    const long read = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str())
        out = 0;
    else if (read > INT32_MAX)
        out = INT32_MAX;
    else if (read < INT32_MIN)
        out = INT32_MIN;
    else
        out = std::int32_t(read);
    return true;
}

bool TSFEmbeddedConfiguration::lookUpEmbeddedFourCC(std::string_view key, std::uint32_t& out) const
{
    std::string value;
    if (!lookUpEmbeddedString(key, value))
        return false;
    if (value.size() != 4)
    {
        diagnostic = "DEBUG NOTIFICATION: '" + std::string(key) +
                     "' cannot be converted to a FOURCHARCODE because the length is not 4!";
        return false;
    }
    out = 0;
    // The cast keeps characters above 127 from spreading their sign over the higher bytes. "QRsn"
    // gives 0x5152736E.
    for (char c : value)
        out = (out << 8) | std::uint8_t(c);
    return true;
}

} // namespace Tessera
