#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tessera::Platform
{

/** Small files read and replaced whole: settings, stores. A replacement goes
    to a temporary file beside the old one and is renamed over it, so a reader
    or a crash sees either the old file or the new one, never half of one. */
enum class WholeFileRead
{
    ok,
    missing,
    failed ///< unreadable, not a regular file, or larger than allowed
};

/** Reads a whole regular file of at most maxBytes; mode, when given, receives
    its permission bits. */
WholeFileRead readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes,
                            unsigned* mode = nullptr);

/** Writes bytes to a new file with the permission bits mode, flushes it to the
    disk and renames it over path; false, with nothing changed, on failure. */
bool replaceWholeFile(const std::string& path, std::string_view bytes, unsigned mode);

} // namespace Tessera::Platform
