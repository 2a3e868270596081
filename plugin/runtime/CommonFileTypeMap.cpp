/*
 * Keeps pairs of type and extension in a vector and searches it linearly in both directions, with
 * one mutex around each access. Order matters for typeOf, which stops at the first match, so
 * replacing an extension leaves the entry in its place. Extensions are handed out by value, so
 * callers hold nothing that points into the vector.
 */
#include "runtime/CommonFileTypeMap.h"

#include "runtime/CommonResult.h"

#include <algorithm>

namespace Tessera
{

namespace
{
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameExtension(std::string_view a, std::string_view b)
{
    // Ranges of different length are unequal, so a mere prefix such as "tx" does not match "txt".
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}
} // namespace

CommonFileTypeMap::CommonFileTypeMap()
{
    entries.push_back({fourCC("TEXT"), CommonString("txt")});
}

CommonFileTypeMap& CommonFileTypeMap::shared()
{
    // Initialised once, on the first call, even when several threads arrive together.
    static CommonFileTypeMap map;
    return map;
}

CommonString CommonFileTypeMap::registerType(std::uint32_t type, std::string_view extension)
{
    const std::lock_guard hold(guard);
    const auto found = std::ranges::find(entries, type, &Entry::type);
    if (found == entries.end())
    {
        entries.push_back({type, CommonString(extension)});
        return {};
    }
    CommonString previous = std::move(found->extension);
    found->extension.assign(extension);
    return previous;
}

bool CommonFileTypeMap::removeType(std::uint32_t type)
{
    const std::lock_guard hold(guard);
    return std::erase_if(entries, [type](const Entry& e) { return e.type == type; }) > 0;
}

CommonString CommonFileTypeMap::extensionOf(std::uint32_t type) const
{
    const std::lock_guard hold(guard);
    const auto found = std::ranges::find(entries, type, &Entry::type);
    return found == entries.end() ? CommonString() : found->extension;
}

std::uint32_t CommonFileTypeMap::typeOf(std::string_view extension) const
{
    // Without this test an entry registered with an empty extension would be found.
    if (extension.empty())
        return 0;
    const std::lock_guard hold(guard);
    const auto found =
        std::ranges::find_if(entries, [extension](const Entry& e)
                             { return sameExtension(e.extension.view(), extension); });
    return found == entries.end() ? 0 : found->type;
}

} // namespace Tessera
