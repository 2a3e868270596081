/*
 * Looks up a key by linear search of the table, matching section and name without regard to case.
 */
#include "settings/IniKeys.h"

#include <algorithm>
#include <cctype>

namespace sonaro
{

namespace
{
bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](char x, char y)
                              {
                                  // std::tolower is undefined for negative values other than EOF,
                                  // hence the casts.
                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                         std::tolower(static_cast<unsigned char>(y));
                              });
}
} // namespace

const IniKey* IniKeys::find(std::string_view section, std::string_view name)
{
    const auto it = std::ranges::find_if(
        all, [&](const IniKey& key)
        { return sameName(key.section, section) && sameName(key.name, name); });
    // Points into the static table, so it stays valid.
    return it == all.end() ? nullptr : &*it;
}

} // namespace sonaro
