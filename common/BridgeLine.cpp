/*
 * Turns a list of text fields into one tab-separated line and back. Backslash, tab, newline and
 * carriage return are escaped inside a field, so a raw tab can only be a separator and a raw
 * newline only the end of the line.
 */
#include "common/BridgeLine.h"

namespace Tessera::Platform
{

std::string encodeBridgeLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            line += '\t';
        for (const char c : fields[i])
        {
            switch (c)
            {
                case '\\': line += "\\\\"; break;
                case '\t': line += "\\t"; break;
                case '\n': line += "\\n"; break;
                case '\r': line += "\\r"; break;
                default: line += c;
            }
        }
    }
    line += '\n';
    return line;
}

std::optional<std::vector<std::string>> decodeBridgeLine(std::string_view line,
                                                         std::size_t maxBytes)
{
    if (line.size() > maxBytes)
        return std::nullopt;
    // Starts with one field and adds one at each tab, so an empty line gives a single empty field;
    // an empty list, once encoded, comes back as that too.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '\t')
        {
            fields.emplace_back();
            continue;
        }
        if (c == '\n' || c == '\r')
            return std::nullopt;
        if (c != '\\')
        {
            fields.back() += c;
            continue;
        }
        // Steps onto the escaped character; a backslash in last place has none.
        if (++i == line.size())
            return std::nullopt;
        switch (line[i])
        {
            case '\\': fields.back() += '\\'; break;
            case 't': fields.back() += '\t'; break;
            case 'n': fields.back() += '\n'; break;
            case 'r': fields.back() += '\r'; break;
            default: return std::nullopt;
        }
    }
    return fields;
}

} // namespace Tessera::Platform
