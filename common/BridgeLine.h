#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessera::Platform
{

/** One line of the channel between the program and its browser helper: a list
    of text fields, separated by tabs and ended by a newline. Inside a field a
    backslash, tab, newline or carriage return is written as "\\", "\t", "\n" or
    "\r", so any text (page addresses, names, passwords) crosses unchanged. */
std::string encodeBridgeLine(const std::vector<std::string>& fields);

/** The fields of a line (without its newline); nothing when an escape is
    unknown or cut off, or the line is longer than maxBytes. */
std::optional<std::vector<std::string>> decodeBridgeLine(std::string_view line,
                                                         std::size_t maxBytes = 1 << 20);

} // namespace Tessera::Platform
