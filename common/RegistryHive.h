#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessera::Platform
{

/** Case-insensitive (ASCII) name order, as the Windows registry compares and
    lists key and value names. */
struct RegistryNameLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

/** A typed registry value (the Windows value types the programs use). */
struct RegistryValue
{
    enum Type : std::uint32_t
    {
        string = 1,  ///< REG_SZ: text without its terminator
        binary = 3,  ///< REG_BINARY
        dword = 4    ///< REG_DWORD: 4 bytes, little-endian
    };

    std::uint32_t type = binary;
    std::vector<std::uint8_t> data;

    static RegistryValue fromDword(std::uint32_t v);
    static RegistryValue fromBinary(const void* bytes, std::size_t size);
    static RegistryValue fromString(std::string_view text);
    std::optional<std::uint32_t> asDword() const;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

/** One key of the tree: named subkeys and named values, each listed in
    case-insensitive name order; names keep the case they were created with. */
class RegistryKey
{
public:
    using Subkeys = std::map<std::string, std::unique_ptr<RegistryKey>, RegistryNameLess>;
    using Values = std::map<std::string, RegistryValue, RegistryNameLess>;

    RegistryKey* subkey(std::string_view name) const;
    RegistryKey& createSubkey(std::string_view name);
    bool removeSubkey(std::string_view name);
    const Subkeys& subkeys() const { return children; }

    const RegistryValue* value(std::string_view name) const;
    void setValue(std::string_view name, RegistryValue v);
    bool removeValue(std::string_view name);
    const Values& values() const { return valueMap; }

    friend bool operator==(const RegistryKey& a, const RegistryKey& b);

private:
    Subkeys children;
    Values valueMap;
};

/** The keys of HKEY_CURRENT_USER, held in memory, with their text form: the
    registry editor's export format ("Windows Registry Editor Version 5.00",
    one "[HKEY_CURRENT_USER\path]" section per key, "name"=dword:/hex:/"text"
    lines), so a store can be read, compared and moved between systems. */
class RegistryHive
{
public:
    static constexpr std::string_view rootName = "HKEY_CURRENT_USER";
    /** Deepest nesting of keys below the root, as in the Windows registry. */
    static constexpr std::size_t maxDepth = 512;
    /** Names may not hold a backslash or control characters, nor be empty. */
    static bool isValidKeyName(std::string_view name);

    RegistryKey& root() { return top; }
    const RegistryKey& root() const { return top; }

    /** A key by its backslash-separated path below the root; null when missing. */
    RegistryKey* find(std::string_view path) const;
    /** Creates the key and every missing key above it; null for an invalid name. */
    RegistryKey* create(std::string_view path);
    /** Removes a key with everything below it; false when it does not exist. */
    bool remove(std::string_view path);

    std::string toText() const;
    /** Null for text that is not a well-formed export of HKEY_CURRENT_USER. */
    static std::optional<RegistryHive> fromText(std::string_view text);

    friend bool operator==(const RegistryHive& a, const RegistryHive& b) { return a.top == b.top; }

private:
    RegistryKey top;
};

} // namespace Tessera::Platform
