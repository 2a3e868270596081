/*
 * Keeps a tree of typed keys and gives clients numeric handles to it instead of pointers. Key
 * operations resolve their handle through usableKey, which also refuses an uninitialised registry
 * and deleted keys. Two maps link handles and raw key pointers in both directions, so they must be
 * emptied whenever the tree is replaced, as reset does. initialise fills the type table and has to
 * come before key operations and binary loads, which rebuild the tree through reset and
 * addLoadedKey.
 */
#include "registry/QLRegistry.h"

#include "registry/QLRegistryBinaryForm.h"
#include "registry/QLRegistryTextForm.h"
#include "registry/REGDefaultKey.h"

#include <algorithm>
#include <cstring>

namespace Tessera
{

QLRegistry::QLRegistry()
{
    // Gives root() a key to refer to from the start, although key operations answer
    // registryNotInitialised until initialise has run.
    reset();
}

QLRegistry::~QLRegistry() = default;

CommonResult QLRegistry::QueryInterface(const CommonGUID& iid, void** object)
{
    if (!object)
        return Result::nullArgument;
    // ICommonUnknown is reached through both interfaces, so a direct cast would be ambiguous.
    // Going through IQLRegistry each time gives the object one identity pointer.
    if (iid == IID_IQLRegistry || iid == IID_ICommonUnknown)
        *object = static_cast<IQLRegistry*>(this);
    else if (iid == IID_IQLRegistryAccess)
        *object = static_cast<IQLRegistryAccess*>(this);
    else
    {
        *object = nullptr;
        return Result::notSupported;
    }
    AddRef();
    return Result::ok;
}

std::uint32_t QLRegistry::AddRef()
{
    return refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t QLRegistry::Release()
{
    // Acquire-release ordering makes the other threads' earlier work on the object visible to the
    // thread that deletes it.
    const auto left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

void QLRegistry::reset()
{
    // The maps point into the old tree and must go with it. nextHandle is not rewound: after
    // handles 1 to 3 the next one is 4, so a stale handle stays unknown instead of naming a new
    // key.
    handles.clear();
    handleOfKey.clear();
    rootKey = std::make_unique<REGDefaultKey>();
    rootKey->setName(rootName);
}

REGKeyBase& QLRegistry::addLoadedKey(REGKeyBase& parent, std::uint32_t typeCode, std::string_view name)
{
    auto key = constructors.create(typeCode);
    // The code is thrown, not returned, so callers need a handler such as guarded in the binary
    // form, which turns it back into a result.
    if (!key || parent.findChild(name))
        throw Result::registryFormat;
    key->setName(name);
    return parent.addChild(std::move(key));
}

REGKeyHandle QLRegistry::handleFor(REGKeyBase* key)
{
    if (key == rootKey.get())
        return rootKeyHandle;
    // A key keeps its handle until the next reset, so opening it twice gives the same number.
    if (const auto it = handleOfKey.find(key); it != handleOfKey.end())
        return it->second;
    const auto handle = nextHandle++;
    handles[handle] = key;
    handleOfKey[key] = handle;
    return handle;
}

REGKeyBase* QLRegistry::keyOf(REGKeyHandle handle) const
{
    if (handle == rootKeyHandle)
        return rootKey.get();
    const auto it = handles.find(handle);
    return it == handles.end() ? nullptr : it->second;
}

CommonResult QLRegistry::usableKey(REGKeyHandle handle, REGKeyBase*& key) const
{
    if (!isInitialised())
        return Result::registryNotInitialised;
    key = keyOf(handle);
    if (!key)
        return Result::keyNotFound;
    // deleteKey marks only the key itself, so this walk to the root is what makes its descendants
    // unusable: once A is deleted, a handle to its child B also answers keyDeleted.
    for (auto* k = key; k; k = k->getParent())
        if (k->isDeleted())
            return Result::keyDeleted;
    return Result::ok;
}

// create matters only when the name is missing. An existing child must have the requested type in
// both modes, and *key is written only on success.
CommonResult QLRegistry::findOrCreate(REGKeyHandle parentHandle, const char* name, std::uint32_t typeCode,
                                      REGKeyHandle* key, bool create)
{
    if (!name || !key)
        return Result::nullArgument;
    REGKeyBase* parent = nullptr;
    if (const auto r = usableKey(parentHandle, parent); failed(r))
        return r;
    auto* child = parent->findChild(name);
    if (!child)
    {
        if (!create)
            return Result::keyNotFound;
        auto made = constructors.create(typeCode);
        // A type code the table cannot construct also answers keyNotFound, and the tree stays as
        // it was.
        if (!made)
            return Result::keyNotFound;
        made->setName(name);
        child = &parent->addChild(std::move(made));
    }
    else if (child->getTypeInfo() != typeCode)
        return Result::keyTypeMismatch;
    *key = handleFor(child);
    return Result::ok;
}

CommonResult QLRegistry::openKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                                 REGKeyHandle* key)
{
    return findOrCreate(parent, name, typeCode, key, false);
}

CommonResult QLRegistry::createKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                                   REGKeyHandle* key)
{
    return findOrCreate(parent, name, typeCode, key, true);
}

CommonResult QLRegistry::getChildKey(REGKeyHandle parentHandle, std::uint32_t index, REGKeyHandle* key)
{
    if (!key)
        return Result::nullArgument;
    REGKeyBase* parent = nullptr;
    if (const auto r = usableKey(parentHandle, parent); failed(r))
        return r;
    // index counts down only on children that are not deleted, because the first test
    // short-circuits. With A, a deleted B and C, index 1 drops to 0 at A, passes over B and
    // matches C.
    for (const auto& child : parent->children())
        if (!child->isDeleted() && index-- == 0)
        {
            *key = handleFor(child.get());
            return Result::ok;
        }
    return Result::keyNotFound;
}

CommonResult QLRegistry::getChildCount(REGKeyHandle parentHandle, std::uint32_t* count)
{
    if (!count)
        return Result::nullArgument;
    REGKeyBase* parent = nullptr;
    if (const auto r = usableKey(parentHandle, parent); failed(r))
        return r;
    *count = parent->liveChildCount();
    return Result::ok;
}

CommonResult QLRegistry::deleteKey(REGKeyHandle handle)
{
    REGKeyBase* key = nullptr;
    if (const auto r = usableKey(handle, key); failed(r))
        return r;
    if (key == rootKey.get())
        return Result::notSupported; // the root stays; delete its children instead
    // The key is marked, not removed here, since the maps still point to it and usableKey must
    // find it to report keyDeleted.
    key->markDeleted();
    return Result::ok;
}

CommonResult QLRegistry::setValue(REGKeyHandle handle, const void* bytes, std::int32_t size)
{
    REGKeyBase* key = nullptr;
    if (const auto r = usableKey(handle, key); failed(r))
        return r;
    return key->setRaw(bytes, size);
}

CommonResult QLRegistry::getValue(REGKeyHandle handle, void* bytes, std::int32_t* size)
{
    // A *size of 0 permits null bytes, which lets a caller ask for the size alone.
    if (!size || (*size > 0 && !bytes))
        return Result::nullArgument;
    REGKeyBase* key = nullptr;
    if (const auto r = usableKey(handle, key); failed(r))
        return r;
    std::vector<std::uint8_t> raw;
    if (const auto r = key->getRaw(raw); failed(r))
        return r;
    // A short buffer is not an error: for a 10-byte value and a *size of 4, four bytes are copied
    // and *size becomes 10, so callers must compare the two to notice the cut.
    if (!raw.empty() && *size > 0)
        std::memcpy(bytes, raw.data(), std::min<std::size_t>(raw.size(), std::size_t(*size)));
    *size = std::int32_t(raw.size());
    return Result::ok;
}

CommonResult QLRegistry::getKeyInfo(REGKeyHandle handle, std::uint32_t* typeCode, char* name,
                                    std::int32_t nameSize)
{
    REGKeyBase* key = nullptr;
    if (const auto r = usableKey(handle, key); failed(r))
        return r;
    if (typeCode)
        *typeCode = key->getTypeInfo();
    if (name && nameSize > 0)
    {
        // One byte is kept for the terminator: a nameSize of 4 turns "Gain" into "Gai".
        const auto n = std::min<std::size_t>(key->getName().size(), std::size_t(nameSize - 1));
        std::memcpy(name, key->getName().data(), n);
        name[n] = 0;
    }
    return Result::ok;
}

CommonResult QLRegistry::initialise()
{
    // The table is emptied first so that a repeated call registers the types afresh. Such a call
    // also discards the tree and its handles.
    constructors.clear();
    constructors.registerStandardTypes();
    reset();
    return Result::ok;
}

CommonResult QLRegistry::loadBinary(ICommonStream* stream)
{
    return QLRegistryBinaryForm::load(*this, stream);
}

CommonResult QLRegistry::saveBinary(ICommonStream* stream)
{
    return QLRegistryBinaryForm::save(*this, stream);
}

CommonResult QLRegistry::loadText(ICommonStream* stream)
{
    return QLRegistryTextForm::load(*this, stream);
}

CommonResult QLRegistry::saveText(ICommonStream* stream)
{
    return QLRegistryTextForm::save(*this, stream);
}

CommonResult QLRegistry::loadPersistent(const char*)
{
    return Result::registryFormat;
}

CommonResult QLRegistry::savePersistent(const char*)
{
    // The tree name is ignored and the call always fails here, so with this class a tree is kept
    // by saving it to a stream.
    return Result::valueNotStored;
}

CommonResult QLRegistry::setOption(std::uint8_t flag)
{
    optionFlag = flag;
    return Result::ok;
}

} // namespace Tessera
