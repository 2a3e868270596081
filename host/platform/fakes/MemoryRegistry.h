#pragma once

#include "platform/Registry.h"

#include <mutex>

namespace sonaro
{

/** A registry held in memory, for tests of code that writes registry values.
    Any thread. */
class MemoryRegistry final : public Registry
{
public:
    /** The whole tree, for inspection. */
    Tessera::Platform::RegistryHive snapshot() const;

protected:
    bool readHive(const std::function<void(const Hive&)>& look) const override;
    bool updateHive(const std::function<bool(Hive&)>& edit) override;

private:
    mutable std::mutex lock;
    Tessera::Platform::RegistryHive hive;
};

} // namespace sonaro
