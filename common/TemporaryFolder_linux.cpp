/*
 * Makes a uniquely named folder with mkdtemp under TMPDIR, or /tmp when that is unset or empty,
 * and deletes the whole tree in the destructor.
 */
#include "common/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Tessera::Platform
{

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base && *base) ? base : "/tmp";
    pattern += "/resonaut-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    folder = name.data();
}

TemporaryFolder::~TemporaryFolder()
{
    // Errors are dropped because a destructor must not throw.
    std::error_code ignored;
    // Tests take rights away from entries; give them back so that everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    {
        // Rights return before the iterator advances, which is when it opens a subfolder; nofollow
        // spares the targets of links.
        std::filesystem::permissions(
            it->path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    }
    std::filesystem::remove_all(folder, ignored);
}

} // namespace Tessera::Platform
