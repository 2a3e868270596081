#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonaro
{

/** The text of one private-profile (INI) file with the rules the Windows
    private-profile functions apply to it:
    - "[name]" lines open sections; "key=value" lines inside a section are
      keys; lines starting with ';' and lines without '=' are kept but never
      found; section and key names compare case-insensitively (ASCII);
    - names and values are trimmed of spaces and tabs; one pair of matching
      quotes around a value is removed when it is read;
    - the first section of a name and its first key of a name count;
    - lines end in CR LF or LF; a UTF-8 byte-order mark is skipped and kept.
    Any bytes are accepted: text that is not an INI file simply holds no keys.
    Values read back are valid UTF-8 (invalid bytes become U+FFFD) and end at
    the first NUL byte, as the Windows functions' C strings do. */
class ProfileText
{
public:
    explicit ProfileText(std::string_view fileBytes);

    /** The value of key in section, or nothing when either is missing. */
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    /** Sets key in section: replaces the first such key in place, else adds
        it at the end of the section, else appends the section. Refuses
        (false, text unchanged) names and values that would change the file's
        structure: empty names, line breaks or NUL anywhere, '=' in a key,
        ']' in a section, a key starting with ';' or '['. */
    bool set(std::string_view section, std::string_view key, std::string_view value);

    /** The file's bytes: every line ends in CR LF. */
    std::string text() const;

    /** value cut to at most maxUnits UTF-16 code units, never inside a
        character (Windows counts string buffers in UTF-16 units). */
    static std::string cutToUtf16Units(std::string_view utf8, std::size_t maxUnits);

    /** The integer GetPrivateProfileInt makes of a value: optional sign, then
        decimal digits up to the first other character (none: 0), taken
        modulo 2^32. An empty value gives defaultValue. */
    static int toInt(std::string_view value, int defaultValue);

private:
    struct Line
    {
        std::string text;
        std::string section; ///< name when this line opens a section
        std::string key;     ///< name when this line is a key line
        std::size_t valueStart = 0;
        bool opensSection = false;
        bool isKey = false;
    };

    static Line parse(std::string text);
    /** Index of the line opening the first section of that name. */
    std::optional<std::size_t> findSection(std::string_view section) const;

    std::vector<Line> lines;
    bool hadByteOrderMark = false;
};

} // namespace sonaro
