/*
 * Splits INI text into lines, each tagged as a section header, a key or neither, then looks up and
 * edits values on that line list and joins it back into text. The constructor and every edit build
 * lines through parse, so a line's tags match its stored text. Lookups and edits share findSection
 * and take the first matching key after the header, so a value that was set is the one found next.
 * Lines that are neither header nor key are kept as they are and written out again. Cutting and
 * integer conversion work on plain strings, apart from the line list.
 */
#include "platform/ProfileText.h"

#include <algorithm>
#include <cstdint>

namespace sonaro
{

namespace
{
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, so names match whatever the locale, and the bytes of other UTF-8
// characters must be equal.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

/** Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0. */
std::size_t sequenceLength(std::string_view s, std::size_t i)
{
    const auto b0 = std::uint8_t(s[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms; as
    // lead bytes they all end in the 0 below.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0; // no overlong forms
        if (b0 == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        if (b0 == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
        return 0;
    // A sequence cut off by the end of the text is ill-formed; this must come before the reads of
    // the following bytes.
    if (i + length > s.size())
        return 0;
    const auto b1 = std::uint8_t(s[i + 1]);
    if (b1 < low || b1 > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((std::uint8_t(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

/** s up to its first NUL, every ill-formed byte replaced by U+FFFD. */
std::string cleanText(std::string_view s)
{
    if (const auto nul = s.find('\0'); nul != std::string_view::npos)
        s = s.substr(0, nul);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
    {
        if (const auto n = sequenceLength(s, i))
        {
            out.append(s.substr(i, n));
            i += n;
        }
        else
        {
            out.append(replacementCharacter);
            // Skips one byte only, so a valid character right after a broken lead survives: E2 41
            // gives U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

bool hasLineBreakOrNul(std::string_view s)
{
    // The explicit length 3 keeps the NUL in the set; without it the literal would end there.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}
} // namespace

ProfileText::Line ProfileText::parse(std::string text)
{
    Line line;
    const std::string_view content = trim(text);
    if (!content.empty() && content.front() == '[')
    {
        // The last ']' closes the name, and text after it is ignored. A '[' line without ']' is
        // neither header nor key, even when it contains '='.
        if (const auto close = content.rfind(']'); close != std::string_view::npos)
        {
            line.opensSection = true;
            line.section = std::string(trim(content.substr(1, close - 1)));
        }
    }
    else if (!content.empty() && content.front() != ';')
    {
        if (const auto equals = text.find('='); equals != std::string::npos)
        {
            const auto key = trim(std::string_view(text).substr(0, equals));
            if (!key.empty())
            {
                line.isKey = true;
                line.key = std::string(key);
                // An offset into the untrimmed text, which is what the line stores: " a = 1" has
                // '=' at 3, so the value starts at 4.
                line.valueStart = equals + 1;
            }
        }
    }
    // Moved last, because content and key are views into text.
    line.text = std::move(text);
    return line;
}

ProfileText::ProfileText(std::string_view bytes)
{
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
    {
        hadByteOrderMark = true;
        bytes.remove_prefix(byteOrderMark.size());
    }
    while (!bytes.empty())
    {
        auto end = bytes.find('\n');
        auto lineText = bytes.substr(0, end);
        if (!lineText.empty() && lineText.back() == '\r')
            lineText.remove_suffix(1);
        lines.push_back(parse(std::string(lineText)));
        // The last line may lack a line break. Text that ends with one leaves bytes empty instead,
        // so no extra blank line is added.
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
}

std::optional<std::size_t> ProfileText::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].opensSection && sameName(lines[i].section, section))
            return i;
    return std::nullopt;
}

std::optional<std::string> ProfileText::find(std::string_view section, std::string_view key) const
{
    const auto start = findSection(section);
    if (!start)
        return std::nullopt;
    for (std::size_t i = *start + 1; i < lines.size() && !lines[i].opensSection; ++i)
    {
        const Line& line = lines[i];
        if (!line.isKey || !sameName(line.key, key))
            continue;
        auto value = trim(std::string_view(line.text).substr(line.valueStart));
        // Strips one pair of equal quotes and keeps the blanks inside them; a lone quote character
        // stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return cleanText(value);
    }
    return std::nullopt;
}

bool ProfileText::set(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    // Refuses names and values that would read back as something else, such as a key split at its
    // own '=' or taken for a comment. Nothing has been changed at this point.
    if (section.empty() || key.empty() || hasLineBreakOrNul(section) || hasLineBreakOrNul(key) ||
        hasLineBreakOrNul(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        return false;

    const auto start = findSection(section);
    if (!start)
    {
        // Keeps one blank line before a new section, unless the text is empty or already ends with
        // one.
        if (!lines.empty() && !trim(lines.back().text).empty())
            lines.push_back(parse(""));
        lines.push_back(parse("[" + std::string(section) + "]"));
        lines.push_back(parse(std::string(key) + "=" + std::string(value)));
        return true;
    }

    std::size_t end = *start + 1;
    std::size_t insertAt = end; // after the section's last non-blank line
    for (; end < lines.size() && !lines[end].opensSection; ++end)
    {
        Line& line = lines[end];
        if (line.isKey && sameName(line.key, key))
        {
            line = parse(line.key + "=" + std::string(value)); // the stored name keeps its case
            return true;
        }
        // With the header at 0, "a=1" at 1, a blank line at 2 and the next header at 3, insertAt
        // ends as 2, so the new key goes above the blank line.
        if (!trim(line.text).empty())
            insertAt = end + 1;
    }
    lines.insert(lines.begin() + std::ptrdiff_t(insertAt),
                 parse(std::string(key) + "=" + std::string(value)));
    return true;
}

std::string ProfileText::text() const
{
    std::string out;
    if (hadByteOrderMark)
        out.append(byteOrderMark);
    for (const Line& line : lines)
    {
        out.append(line.text);
        out.append("\r\n");
    }
    return out;
}

std::string ProfileText::cutToUtf16Units(std::string_view utf8, std::size_t maxUnits)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size())
    {
        const auto lead = std::uint8_t(utf8[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t need = bytes == 4 ? 2 : 1; // outside the BMP: a surrogate pair
        // Stops before a character that does not fit whole: "ab" plus an emoji with maxUnits 3
        // would need 4 units, so "ab" is returned.
        if (units + need > maxUnits)
            break;
        units += need;
        i += bytes;
    }
    // The length comes from the lead byte alone, so a truncated last sequence can carry i past the
    // end.
    return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

int ProfileText::toInt(std::string_view value, int defaultValue)
{
    value = trim(value);
    if (value.empty())
        return defaultValue;
    bool negative = false;
    if (value.front() == '+' || value.front() == '-')
    {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    std::uint32_t result = 0;
    for (char c : value)
    {
        // Text after the digits is ignored: "12abc" gives 12, and "abc" gives 0, not the default.
        if (c < '0' || c > '9')
            break;
        // Unsigned, so that too many digits wrap modulo 2^32 instead of overflowing a signed int:
        // "4294967295" ends as -1.
        result = result * 10u + std::uint32_t(c - '0');
    }
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

} // namespace sonaro
