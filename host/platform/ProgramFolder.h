#pragma once

#include <string>
#include <string_view>

namespace sonaro
{

/** The program folder as every subsystem sees it. Every data path of the program
    is this folder's full path (no trailing separator) followed by a fixed suffix
    that starts with "/" (DataPath), built anew by plain concatenation each time;
    the working directory plays no part. For a portable program it is the folder of
    the running executable; for an installed one the user's data folder
    (UserDataFolder), which links to the program's own files. */
class ProgramFolder
{
public:
    /** The folder's absolute path without a trailing "/"; empty when the
        executable cannot be found. */
    static std::string path();

    /** The program's own files (images, player, service configuration) in the
        install folder; everything else under path(). */
    static std::string pathFor(std::string_view suffix);

    /** The folder holding the running executable, without a trailing "/". */
    static std::string installPath();
};

} // namespace sonaro
