#include "platform/ProgramFolder.h"

#include <unistd.h>

namespace sonaro
{

std::string ProgramFolder::path()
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

std::string ProgramFolder::pathFor(std::string_view suffix)
{
    return path() + std::string(suffix);
}

} // namespace sonaro
