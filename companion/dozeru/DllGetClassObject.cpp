// The library's one exported entry: the class factory of the driver, asked
// for by the driver's class identifier (a setting of the build).

#include "DozeruDriver.h"

#include <atomic>

#ifndef DOZERU_CLASS_ID
#error "DOZERU_CLASS_ID (the driver's class identifier) is a setting of the build"
#endif

namespace
{
namespace abi = sonaro::EngineDriverAbi;

constexpr auto classId = abi::parseGuid(DOZERU_CLASS_ID);
static_assert(classId.has_value(), "DOZERU_CLASS_ID must be a GUID in braces");

class Factory final : public abi::ClassFactory
{
public:
    abi::Result queryInterface(const abi::Guid& id, void** object) override
    {
        if (object == nullptr)
            return abi::resultFail;
        *object = id == abi::classFactoryId ? this : nullptr;
        return *object != nullptr ? abi::resultOk : abi::resultNoInterface;
    }
    // The factory lives as long as the library.
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }

    abi::Result createInstance(abi::Unknown* outer, const abi::Guid& id, void** object) override
    {
        if (object == nullptr)
            return abi::resultFail;
        *object = nullptr;
        if (outer != nullptr)
            return abi::resultClassNotAvailable;
        auto* driver = new dozeru::DozeruDriver(*classId);
        const abi::Result result = driver->queryInterface(id, object);
        driver->release();
        return result;
    }
    abi::Result lockServer(std::int32_t) override { return abi::resultOk; }
};

Factory factory;
} // namespace

extern "C" __attribute__((visibility("default"))) abi::Result DllGetClassObject(const abi::Guid& id,
                                                                                const abi::Guid& interfaceId,
                                                                                void** object)
{
    if (object == nullptr)
        return abi::resultFail;
    *object = nullptr;
    if (!(id == *classId))
        return abi::resultClassNotAvailable;
    return factory.queryInterface(interfaceId, object);
}
