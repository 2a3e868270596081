#pragma once

#include "common/RegistryHive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sonaro
{

/** The user's registry (HKEY_CURRENT_USER) as the host program uses it: keys
    by their backslash-separated path below the root ("Software\Sonaro m",
    a leading "HKEY_CURRENT_USER\" is accepted too), values of the types
    REG_DWORD, REG_SZ and REG_BINARY. Names compare case-insensitively.

    Every call is one complete operation on the store (the Windows calls open
    a key, act and close it); setting a value creates its key and every key
    above it as RegCreateKeyEx does. Both registry views of a 64-bit Windows
    reach the same keys here; the view is accepted so that callers keep the
    Windows program's order of calls.

    The Linux backend is the file-backed store shared with the plug-in
    (Tessera::Platform::RegistryStore); MemoryRegistry is the fake for tests.
    Any thread; the backend serialises access to its file. */
class Registry
{
public:
    enum class View
    {
        registry32, ///< KEY_WOW64_32KEY
        registry64  ///< KEY_WOW64_64KEY
    };

    virtual ~Registry() = default;

    /** The user's own store (in the user's config folder). */
    static std::unique_ptr<Registry> forCurrentUser();
    /** A store in the file at path. */
    static std::unique_ptr<Registry> atPath(std::string path);

    bool createKey(std::string_view key, View view = View::registry32);
    bool keyExists(std::string_view key, View view = View::registry32) const;
    /** Deletes the key with every key and value below it; false when it did
        not exist or the store could not be written. */
    bool deleteKeyTree(std::string_view key, View view = View::registry32);

    bool setDword(std::string_view key, std::string_view name, std::uint32_t value,
                  View view = View::registry32);
    bool setString(std::string_view key, std::string_view name, std::string_view value,
                   View view = View::registry32);
    bool setBinary(std::string_view key, std::string_view name, std::span<const std::uint8_t> bytes,
                   View view = View::registry32);

    /** Nothing when the key or value is missing or holds another type. */
    std::optional<std::uint32_t> getDword(std::string_view key, std::string_view name,
                                          View view = View::registry32) const;
    std::optional<std::string> getString(std::string_view key, std::string_view name,
                                         View view = View::registry32) const;
    std::optional<std::vector<std::uint8_t>> getBinary(std::string_view key, std::string_view name,
                                                       View view = View::registry32) const;

    /** False when the value did not exist or the store could not be written. */
    bool deleteValue(std::string_view key, std::string_view name, View view = View::registry32);

protected:
    using Hive = Tessera::Platform::RegistryHive;

    /** Lets look see the whole hive; false when it cannot be read. */
    virtual bool readHive(const std::function<void(const Hive&)>& look) const = 0;
    /** Lets edit change the hive and keeps the change when edit answers true;
        false when edit answered false or the change could not be stored. */
    virtual bool updateHive(const std::function<bool(Hive&)>& edit) = 0;

private:
    bool setValue(std::string_view key, std::string_view name,
                  Tessera::Platform::RegistryValue value);
    std::optional<Tessera::Platform::RegistryValue> getValue(std::string_view key,
                                                             std::string_view name) const;
};

} // namespace sonaro
