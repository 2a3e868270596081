#include "platform/fakes/MemoryRegistry.h"

namespace sonaro
{

Tessera::Platform::RegistryHive MemoryRegistry::snapshot() const
{
    std::lock_guard<std::mutex> guard(lock);
    // The hive owns its keys through unique pointers: copy through its text form.
    return *Tessera::Platform::RegistryHive::fromText(hive.toText());
}

bool MemoryRegistry::readHive(const std::function<void(const Hive&)>& look) const
{
    std::lock_guard<std::mutex> guard(lock);
    look(hive);
    return true;
}

bool MemoryRegistry::updateHive(const std::function<bool(Hive&)>& edit)
{
    std::lock_guard<std::mutex> guard(lock);
    return edit(hive);
}

} // namespace sonaro
