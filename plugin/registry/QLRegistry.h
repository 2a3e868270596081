#pragma once

#include "registry/IQLRegistry.h"
#include "registry/IQLRegistryAccess.h"
#include "registry/REGKeyBase.h"
#include "registry/REGKeyConstructorTable.h"

#include <atomic>
#include <map>

namespace Tessera
{

/** The preference registry: a tree of typed keys below the root
    "QLREGISTRY_ROOT", with its text and binary stored forms. This portable
    class has no persistent store (see QLRegistryNative). Reference-counted;
    the tree itself is used by one thread at a time. */
class QLRegistry : public IQLRegistry, public IQLRegistryAccess
{
public:
    static constexpr const char* rootName = "QLREGISTRY_ROOT";
    /** Deepest nesting a stored tree may have; deeper data is a format error. */
    static constexpr int maxDepth = 256;

    /** A new registry holding one reference, owned by the caller. */
    static QLRegistry* create() { return new QLRegistry; }

    CommonResult QueryInterface(const CommonGUID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    CommonResult openKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                         REGKeyHandle* key) override;
    CommonResult createKey(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                           REGKeyHandle* key) override;
    CommonResult getChildKey(REGKeyHandle parent, std::uint32_t index, REGKeyHandle* key) override;
    CommonResult getChildCount(REGKeyHandle parent, std::uint32_t* count) override;
    CommonResult deleteKey(REGKeyHandle key) override;
    CommonResult setValue(REGKeyHandle key, const void* bytes, std::int32_t size) override;
    CommonResult getValue(REGKeyHandle key, void* bytes, std::int32_t* size) override;
    CommonResult getKeyInfo(REGKeyHandle key, std::uint32_t* typeCode, char* name,
                            std::int32_t nameSize) override;

    CommonResult initialise() override;
    CommonResult loadBinary(ICommonStream* stream) override;
    CommonResult saveBinary(ICommonStream* stream) override;
    CommonResult loadText(ICommonStream* stream) override;
    CommonResult saveText(ICommonStream* stream) override;
    CommonResult loadPersistent(const char* treeName) override;
    CommonResult savePersistent(const char* treeName) override;
    CommonResult setOption(std::uint8_t flag) override;

    /** The key behind a handle for typed access (REGBoolKey and the like);
        null for an unknown handle. The key belongs to the registry. */
    REGKeyBase* keyOf(REGKeyHandle handle) const;
    REGKeyBase& root() const { return *rootKey; }
    bool isInitialised() const { return !constructors.empty(); }
    std::uint8_t option() const { return optionFlag; }

    /** For the stored forms: drop the tree and start again from an empty root. */
    void reset();
    /** For the stored forms: a new child of parent made through the type table;
        Result::registryFormat for an unknown type or a name already in use. */
    REGKeyBase& addLoadedKey(REGKeyBase& parent, std::uint32_t typeCode, std::string_view name);

protected:
    QLRegistry();
    virtual ~QLRegistry();

private:
    REGKeyHandle handleFor(REGKeyBase* key);
    /** The key of a handle, or the result code of why it cannot be used. */
    CommonResult usableKey(REGKeyHandle handle, REGKeyBase*& key) const;
    CommonResult findOrCreate(REGKeyHandle parent, const char* name, std::uint32_t typeCode,
                              REGKeyHandle* key, bool create);

    std::atomic<std::uint32_t> refs{1};
    REGKeyConstructorTable constructors;
    std::unique_ptr<REGKeyBase> rootKey;
    std::map<REGKeyHandle, REGKeyBase*> handles;
    std::map<const REGKeyBase*, REGKeyHandle> handleOfKey;
    REGKeyHandle nextHandle = 1;
    std::uint8_t optionFlag = 0;
};

} // namespace Tessera
