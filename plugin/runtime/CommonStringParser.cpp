/*
 * Walks a privately held text with a single cursor. The methods that move the cursor keep it
 * between 0 and the length, which rest() relies on because substr throws for a start beyond the
 * end. Failed matches leave the cursor in place, so a caller can try one keyword after another.
 */
#include "runtime/CommonStringParser.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Tessera
{

CommonStringParser::CommonStringParser(std::string_view source)
{
    setText(source);
}

void CommonStringParser::setText(std::string_view source)
{
    // Positions are 32-bit; a longer text could not be walked to its end.
    if (source.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("CommonStringParser: text too long");
    text.assign(source);
    position = 0;
}

void CommonStringParser::setPosition(std::int32_t target)
{
    position = std::clamp(target, 0, getLength());
}

void CommonStringParser::skipBlanks()
{
    const auto next = text.find_first_not_of(" \t", static_cast<std::size_t>(position));
    position = next == std::string::npos ? getLength() : static_cast<std::int32_t>(next);
}

bool CommonStringParser::startsWith(std::string_view keyword) const
{
    return rest().starts_with(keyword);
}

bool CommonStringParser::skipKeyword(std::string_view keyword)
{
    if (!startsWith(keyword))
        return false;
    // The match proves that this many bytes remain, so the position cannot pass the end.
    position += static_cast<std::int32_t>(keyword.size());
    return true;
}

bool CommonStringParser::readQuoted(std::string& quoted)
{
    const auto open = text.find('"', static_cast<std::size_t>(position));
    if (open == std::string::npos)
        return false;
    const auto close = text.find('"', open + 1);
    if (close == std::string::npos)
        return false;
    // For KEY \"ab\" the quotes are at 4 and 7: two characters are taken from 5, and the position
    // becomes 8.
    quoted.assign(text, open + 1, close - open - 1);
    position = static_cast<std::int32_t>(close + 1);
    return true;
}

// The view points into text, so it must not be used after setText or once the parser is gone.
std::string_view CommonStringParser::rest() const
{
    return std::string_view(text).substr(static_cast<std::size_t>(position));
}

} // namespace Tessera
