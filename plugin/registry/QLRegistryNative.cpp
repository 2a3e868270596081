/*
 * Keeps the registry's tree in the user's persistent store. Loading reads the whole hive, finds
 * the tree's key and rebuilds the nodes by recursion; saving walks the same levels inside a store
 * update, whose callback returns true to keep the changes and false to drop them. The recursive
 * helpers report failure by throwing a CommonResult, which loadPersistent and savePersistent catch
 * and return, so such a throw never reaches the caller.
 */
#include "registry/QLRegistryNative.h"

namespace Tessera
{

using Platform::RegistryHive;
using Platform::RegistryKey;
using Platform::RegistryStore;
using Platform::RegistryValue;

namespace
{
constexpr const char* typeValue = "TYPE";
constexpr const char* rawValue = "VALUE";

/** A four-character code as the number whose little-endian bytes are its characters. */
std::uint32_t storedTypeCode(std::uint32_t code)
{
    // Reverses the four bytes: "KDef" is 0x4B446566 and becomes 0x6665444B. Reversing twice
    // restores the number, so loading and saving share this function.
    return ((code >> 24) & 0xFF) | ((code >> 8) & 0xFF00) | ((code << 8) & 0xFF0000) | (code << 24);
}

// The root's children are read at depth 0. A subkey met at maxDepth is refused before it is added,
// which bounds the recursion whatever the store holds.
void loadChildren(QLRegistry& registry, const RegistryKey& from, REGKeyBase& into, int depth)
{
    for (const auto& [name, stored] : from.subkeys())
    {
        const auto* type = stored->value(typeValue);
        const auto code = type ? type->asDword() : std::nullopt;
        if (!code || depth == QLRegistry::maxDepth)
            throw Result::registryFormat;
        auto& key = registry.addLoadedKey(into, storedTypeCode(*code), name);
        if (const auto* raw = stored->value(rawValue))
            if (failed(key.setRaw(raw->data.data(), std::int32_t(raw->data.size()))))
                throw Result::registryFormat;
        loadChildren(registry, *stored, key, depth + 1);
    }
}

void saveChildren(const REGKeyBase& from, RegistryKey& into)
{
    for (const auto& child : from.children())
    {
        // Tested before the name check, so a deleted key whose name the store cannot hold does not
        // make the save fail.
        if (child->isDeleted())
        {
            into.removeSubkey(child->getName());
            continue;
        }
        if (!RegistryHive::isValidKeyName(child->getName()))
            throw Result::valueNotStored;
        auto& stored = into.createSubkey(child->getName());
        stored.setValue(typeValue, RegistryValue::fromDword(storedTypeCode(child->getTypeInfo())));
        std::vector<std::uint8_t> raw;
        if (succeeded(child->getRaw(raw)))
            stored.setValue(rawValue, RegistryValue::fromBinary(raw.data(), raw.size()));
        else
            stored.removeValue(rawValue);
        // Registry keys that have no counterpart in the tree are left as they are; only a key
        // marked deleted removes one.
        saveChildren(*child, stored);
    }
}

std::string treePath(const char* treeName)
{
    return std::string(QLRegistryNative::vendorPath) + "\\" + treeName;
}
} // namespace

QLRegistryNative* QLRegistryNative::create()
{
    return new QLRegistryNative(RegistryStore::forCurrentUser());
}

QLRegistryNative* QLRegistryNative::create(std::string storePath)
{
    return new QLRegistryNative(RegistryStore(std::move(storePath)));
}

CommonResult QLRegistryNative::loadPersistent(const char* treeName)
{
    if (!isInitialised())
        return Result::registryNotInitialised;
    // From here on a failure leaves the former tree gone, and one inside loadChildren also leaves
    // the keys added before it.
    reset();
    if (!treeName || !RegistryHive::isValidKeyName(treeName))
        return Result::keyNotOpened;

    RegistryHive hive;
    switch (store.read(hive))
    {
    case RegistryStore::Status::ok: break;
    case RegistryStore::Status::corrupt: return Result::registryFormat;
    default: return Result::keyNotOpened;
    }
    const auto* tree = hive.find(treePath(treeName));
    if (!tree)
        return Result::keyNotOpened;
    try
    {
        loadChildren(*this, *tree, root(), 0);
        return Result::ok;
    }
    catch (CommonResult r)
    {
        return r;
    }
}

CommonResult QLRegistryNative::savePersistent(const char* treeName)
{
    if (!treeName || !RegistryHive::isValidKeyName(treeName))
        return Result::keyNotFound;
    CommonResult result = Result::ok;
    const auto status = store.update([&](RegistryHive& hive) {
        auto* tree = hive.create(treePath(treeName));
        if (!tree)
        {
            result = Result::keyNotFound;
            return false;
        }
        try
        {
            saveChildren(root(), *tree);
            return true;
        }
        catch (CommonResult r)
        {
            result = r;
            return false;
        }
    });
    // A store failure takes precedence; otherwise result carries the reason noted inside the
    // callback.
    if (status != RegistryStore::Status::ok)
        return Result::keyNotFound;
    return result;
}

} // namespace Tessera
