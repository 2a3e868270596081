#pragma once

#include <string>
#include <string_view>

namespace sonaro
{

/** The program folder: the folder holding the running executable. Every data
    path of the program is this folder's full path (no trailing separator)
    followed by a fixed suffix that starts with "/" (DataPath), built anew by
    plain concatenation each time; the working directory plays no part. */
class ProgramFolder
{
public:
    /** The folder's absolute path without a trailing "/"; empty when the
        executable cannot be found. */
    static std::string path();

    /** path() + suffix, e.g. pathFor(DataPath::setIni). */
    static std::string pathFor(std::string_view suffix);
};

} // namespace sonaro
