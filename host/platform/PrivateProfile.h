#pragma once

#include <cstddef>
#include <string>

namespace sonaro
{

/** The private-profile functions on an INI file such as set.ini, with the
    Windows semantics (rules of the text: ProfileText):
    - one key per call; every call reads or writes the file itself, nothing is
      cached, so a value written is seen by the next read from any thread;
    - a missing or unreadable file, section or key gives the default;
    - a string read through a buffer of n characters gives at most n - 1
      UTF-16 units (512 → the 511-character cut);
    - a write creates the file and the section when missing, but never the
      folder; it replaces the file atomically (a temporary file renamed over
      it), so a reader sees the old or the new file, never half of one.
    Files larger than maxFileBytes are not INI files of ours: reads give the
    defaults, writes fail and leave the file alone.
    Text is UTF-8. Any thread. */
class PrivateProfile
{
public:
    /** The string buffer every reader of the program uses, in characters. */
    static constexpr std::size_t stringBufferChars = 512;
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    /** GetPrivateProfileString: the value, or defaultValue; either cut to
        bufferChars - 1 UTF-16 units. */
    static std::string getString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, const std::string& path,
                                 std::size_t bufferChars = stringBufferChars);

    /** GetPrivateProfileInt: the value's integer (ProfileText::toInt), or
        defaultValue when the key is missing or empty. */
    static int getInt(const std::string& section, const std::string& key, int defaultValue,
                      const std::string& path);

    /** WritePrivateProfileString with a value: false when the file could not
        be written (the old file is then unchanged) or the names or value are
        refused (ProfileText::set). */
    static bool writeString(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& path);
};

} // namespace sonaro
