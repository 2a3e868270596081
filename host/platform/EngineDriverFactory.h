#pragma once

#include "platform/EngineDriver.h"

/** The class-factory glue every engine driver library repeats: the factory
    object, which lives as long as the library, and the body of its exported
    "DllGetClassObject". A library defines one DriverFactory with the function
    that makes its driver, and exports
        DllGetClassObject(id, interfaceId, object)
            = getClassObject(factory, classId, id, interfaceId, object). */
namespace sonaro::EngineDriverAbi
{

template <typename MakeDriver>
class DriverFactory final : public ClassFactory
{
public:
    /** makeDriver: returns a new driver holding one reference. */
    explicit constexpr DriverFactory(MakeDriver make) : makeDriver(make) {}

    Result queryInterface(const Guid& id, void** object) override
    {
        if (object == nullptr)
            return resultFail;
        *object = id == classFactoryId ? this : nullptr;
        return *object != nullptr ? resultOk : resultNoInterface;
    }
    // Not counted: the factory lives as long as the library.
    std::uint32_t addRef() override { return 2; }
    std::uint32_t release() override { return 1; }

    Result createInstance(Unknown* outer, const Guid& id, void** object) override
    {
        if (object == nullptr)
            return resultFail;
        *object = nullptr;
        if (outer != nullptr)
            return resultClassNotAvailable;
        Driver* driver = makeDriver();
        const Result result = driver->queryInterface(id, object);
        driver->release();
        return result;
    }
    Result lockServer(std::int32_t) override { return resultOk; }

private:
    MakeDriver makeDriver;
};

/** What "DllGetClassObject" answers: the factory for the library's own class,
    nothing for any other. */
inline Result getClassObject(ClassFactory& factory, const Guid& classId, const Guid& id, const Guid& interfaceId,
                             void** object)
{
    if (object == nullptr)
        return resultFail;
    *object = nullptr;
    if (!(id == classId))
        return resultClassNotAvailable;
    return factory.queryInterface(interfaceId, object);
}

} // namespace sonaro::EngineDriverAbi
