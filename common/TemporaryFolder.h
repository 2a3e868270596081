#pragma once

#include <string>

namespace Tessera::Platform
{

/** A new, private folder under the system's temporary folder, removed with
    everything in it when the object goes. Tests work in such folders, never in
    the user's own. */
class TemporaryFolder
{
public:
    /** Throws std::system_error when the folder cannot be made. */
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /** The folder's absolute path, without a trailing separator. */
    const std::string& path() const { return folder; }
    /** path() + "/" + name. */
    std::string operator/(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

} // namespace Tessera::Platform
