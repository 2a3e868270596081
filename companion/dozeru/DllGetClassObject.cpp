// The library's one exported entry: the class factory of the driver, asked
// for by the driver's class identifier (a setting of the build).

#include "DozeruDriver.h"
#include "platform/EngineDriverFactory.h"

#ifndef DOZERU_CLASS_ID
#error "DOZERU_CLASS_ID (the driver's class identifier) is a setting of the build"
#endif

namespace
{
namespace abi = sonaro::EngineDriverAbi;

constexpr auto classId = abi::parseGuid(DOZERU_CLASS_ID);
static_assert(classId.has_value(), "DOZERU_CLASS_ID must be a GUID in braces");

abi::Driver* makeDriver()
{
    return new dozeru::DozeruDriver(*classId);
}

abi::DriverFactory factory(&makeDriver);
} // namespace

extern "C" __attribute__((visibility("default"))) abi::Result DllGetClassObject(const abi::Guid& id,
                                                                                const abi::Guid& interfaceId,
                                                                                void** object)
{
    return abi::getClassObject(factory, *classId, id, interfaceId, object);
}
