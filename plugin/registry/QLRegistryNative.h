#pragma once

#include "common/RegistryStore.h"
#include "registry/QLRegistry.h"

namespace Tessera
{

/** The preference registry with the user's persistent store: the tree named
    N lives below "Software\Quillon\N" of the user's registry, one registry key
    per key of the tree (the root itself is not stored), each holding "TYPE"
    (the type code as a number whose little-endian bytes are its four
    characters) and "VALUE" (the raw value, when the key has one). */
class QLRegistryNative : public QLRegistry
{
public:
    static constexpr const char* vendorPath = "Software\\Quillon";

    /** A registry over the current user's store. */
    static QLRegistryNative* create();
    /** A registry over the store in one file (tests, tools). */
    static QLRegistryNative* create(std::string storePath);

    CommonResult loadPersistent(const char* treeName) override;
    /** Writes every key of the tree and removes the registry keys of deleted
        ones with everything below them. Nothing is written when a key cannot
        be stored (Result::valueNotStored). */
    CommonResult savePersistent(const char* treeName) override;

private:
    explicit QLRegistryNative(Platform::RegistryStore s) : store(std::move(s)) {}
    ~QLRegistryNative() override = default;

    Platform::RegistryStore store;
};

} // namespace Tessera
