#pragma once

#include "common/RegistryHive.h"

#include <functional>
#include <string>

namespace Tessera::Platform
{

/** The user's registry (HKEY_CURRENT_USER) kept in one file in the user's
    config folder, shared by every process of the user. Reads take a shared
    lock, updates an exclusive one; an update writes a temporary file and
    renames it over the store, so a crash never leaves half a store. */
class RegistryStore
{
public:
    enum class Status
    {
        ok,
        missing, ///< no store yet (first start)
        corrupt, ///< the file is not a registry export
        ioError
    };

    /** The store at path. */
    explicit RegistryStore(std::string path);
    /** The user's store: $XDG_CONFIG_HOME (or ~/.config) + "/regstore/HKEY_CURRENT_USER.reg". */
    static RegistryStore forCurrentUser();

    const std::string& path() const { return file; }

    Status read(RegistryHive& hive) const;

    /** Reads the store (empty when missing), lets edit change it and writes it
        back when edit answers true. A corrupt store is kept beside it as
        "<file>.corrupt" and replaced by the edited empty tree. */
    Status update(const std::function<bool(RegistryHive&)>& edit);

private:
    std::string file;
};

} // namespace Tessera::Platform
