/*
 * Turns calls with a key path and a value name into operations on a registry hive that a backend
 * supplies. Reads run inside readHive and copy their result out; changes run inside updateHive,
 * where the edit's answer decides whether the change is kept. The typed setters and getters share
 * one untyped pair, so creating keys and looking up values are each written once. Paths lose their
 * optional root prefix before they reach the hive.
 */
#include "platform/Registry.h"

#include <cctype>

namespace sonaro
{

using Tessera::Platform::RegistryKey;
using Tessera::Platform::RegistryValue;

namespace
{
/** The path below the root, without a leading "HKEY_CURRENT_USER\". */
std::string_view belowRoot(std::string_view key)
{
    // The backslash is part of the match, so "HKEY_CURRENT_USER" alone is taken as a key name,
    // while with the backslash it leaves an empty path. The result is a view into the caller's
    // text and must not outlive it.
    constexpr std::string_view root = "HKEY_CURRENT_USER\\";
    if (key.size() >= root.size())
    {
        bool same = true;
        for (std::size_t i = 0; i < root.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(root[i]));
        if (same)
            key.remove_prefix(root.size());
    }
    return key;
}

// Refuses empty names and control characters. The cast keeps UTF-8 names valid: where char is
// signed, bytes from 0x80 up would be negative and count as below 0x20.
bool validValueName(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return !name.empty();
}
} // namespace

bool Registry::createKey(std::string_view key, View)
{
    return updateHive([&](Hive& hive) { return hive.create(belowRoot(key)) != nullptr; });
}

bool Registry::keyExists(std::string_view key, View) const
{
    // Starts as false and readHive's answer is not looked at, so a store that cannot be read
    // reports the key as missing.
    bool exists = false;
    readHive([&](const Hive& hive) { exists = hive.find(belowRoot(key)) != nullptr; });
    return exists;
}

bool Registry::deleteKeyTree(std::string_view key, View)
{
    const auto path = belowRoot(key);
    // Checked after the prefix is removed, so "HKEY_CURRENT_USER\" is refused just like "".
    if (path.empty())
        return false; // the root itself cannot be deleted
    return updateHive([&](Hive& hive) { return hive.remove(path); });
}

bool Registry::setValue(std::string_view key, std::string_view name, RegistryValue value)
{
    // Comes before the edit, so a refused name does not leave a newly created key behind.
    if (!validValueName(name))
        return false;
    return updateHive(
        [&](Hive& hive)
        {
            RegistryKey* target = hive.create(belowRoot(key));
            if (target == nullptr)
                return false;
            // The value is moved out of the parameter, so this edit is good for one run only.
            target->setValue(name, std::move(value));
            return true;
        });
}

std::optional<RegistryValue> Registry::getValue(std::string_view key, std::string_view name) const
{
    std::optional<RegistryValue> found;
    readHive(
        [&](const Hive& hive)
        {
            // The value is copied because the pointers lead into a hive that is lent only for the
            // callback.
            if (const RegistryKey* k = hive.find(belowRoot(key)))
                if (const RegistryValue* v = k->value(name))
                    found = *v;
        });
    return found;
}

bool Registry::setDword(std::string_view key, std::string_view name, std::uint32_t value, View)
{
    return setValue(key, name, RegistryValue::fromDword(value));
}

bool Registry::setString(std::string_view key, std::string_view name, std::string_view value, View)
{
    return setValue(key, name, RegistryValue::fromString(value));
}

bool Registry::setBinary(std::string_view key, std::string_view name,
                         std::span<const std::uint8_t> bytes, View)
{
    return setValue(key, name, RegistryValue::fromBinary(bytes.data(), bytes.size()));
}

std::optional<std::uint32_t> Registry::getDword(std::string_view key, std::string_view name,
                                                View) const
{
    const auto value = getValue(key, name);
    // The type is checked first, so a string or binary value is not read as a number; callers see
    // the same empty result as for a missing value.
    return value && value->type == RegistryValue::dword ? value->asDword() : std::nullopt;
}

std::optional<std::string> Registry::getString(std::string_view key, std::string_view name,
                                               View) const
{
    const auto value = getValue(key, name);
    if (!value || value->type != RegistryValue::string)
        return std::nullopt;
    // Takes the bytes by range, so a NUL inside the data does not shorten the string.
    return std::string(value->data.begin(), value->data.end());
}

std::optional<std::vector<std::uint8_t>> Registry::getBinary(std::string_view key,
                                                             std::string_view name, View) const
{
    const auto value = getValue(key, name);
    if (!value || value->type != RegistryValue::binary)
        return std::nullopt;
    return value->data;
}

bool Registry::deleteValue(std::string_view key, std::string_view name, View)
{
    return updateHive(
        [&](Hive& hive)
        {
            // Uses find, not create, so deleting from a missing key answers false and adds no key.
            // The key itself stays when its last value goes.
            RegistryKey* k = hive.find(belowRoot(key));
            return k != nullptr && k->removeValue(name);
        });
}

} // namespace sonaro
