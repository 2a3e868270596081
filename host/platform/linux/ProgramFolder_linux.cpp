#include "platform/ProgramFolder.h"

#include "platform/DataPath.h"
#include "platform/UserDataFolder.h"

#include <cstdlib>
#include <unistd.h>

namespace sonaro
{

std::string ProgramFolder::installPath()
{
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || std::size_t(n) >= exe.size())
        return {};
    exe.resize(std::size_t(n));
    const auto slash = exe.rfind('/');
    // The executable of "/sonaro" lives in the root folder, whose path
    // without a trailing separator is empty.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string ProgramFolder::path()
{
    // Decided once: the folder does not move while the program runs.
    static const std::string folder = [] {
        const auto program = installPath();
        return program.empty() ? program
                               : UserDataFolder::choose(program, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    }();
    return folder;
}

std::string ProgramFolder::pathFor(std::string_view suffix)
{
    for (const char* own : {DataPath::imagesFolder, DataPath::soundPlayer, DataPath::serviceConfiguration})
        if (suffix == own)
            return installPath() + std::string(suffix);
    return path() + std::string(suffix);
}

} // namespace sonaro
