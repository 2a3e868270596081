/*
 * Serves the Registry interface from a RegistryStore, turning each store status into a plain
 * success or failure. Reads hand the caller a hive loaded for that one call, while edits run
 * inside the store's own update.
 */
#include "platform/Registry.h"

#include "common/RegistryStore.h"

namespace sonaro
{

namespace
{
using Tessera::Platform::RegistryHive;
using Tessera::Platform::RegistryStore;

/** The registry kept by the file-backed store the plug-in uses as well, so
    both see the same keys. */
class FileRegistry final : public Registry
{
public:
    explicit FileRegistry(RegistryStore s) : store(std::move(s)) {}

protected:
    bool readHive(const std::function<void(const Hive&)>& look) const override
    {
        RegistryHive hive;
        switch (store.read(hive))
        {
        case RegistryStore::Status::ok:
        case RegistryStore::Status::missing: // no store yet: an empty registry
            look(hive);
            return true;
        // The callback is not run here, so false means nothing was looked at, unlike an empty
        // registry, which returns true.
        case RegistryStore::Status::corrupt:
        case RegistryStore::Status::ioError:
            break;
        }
        return false;
    }

    bool updateHive(const std::function<bool(Hive&)>& edit) override
    {
        bool changed = false;
        const auto status = store.update(
            [&](RegistryHive& hive)
            {
                // The edit's answer is kept outside the lambda because the status alone cannot
                // tell "changed" from "nothing to change"; the latter returns false too.
                changed = edit(hive);
                return changed;
            });
        return changed && status == RegistryStore::Status::ok;
    }

private:
    RegistryStore store;
};
} // namespace

std::unique_ptr<Registry> Registry::forCurrentUser()
{
    return std::make_unique<FileRegistry>(RegistryStore::forCurrentUser());
}

std::unique_ptr<Registry> Registry::atPath(std::string path)
{
    return std::make_unique<FileRegistry>(RegistryStore(std::move(path)));
}

} // namespace sonaro
