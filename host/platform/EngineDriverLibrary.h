#pragma once

#include "platform/EngineDriver.h"

#include <memory>
#include <string>

namespace sonaro
{

/** The engine driver created from its library: the library stays loaded as
    long as the driver object lives. */
class EngineDriverLibrary
{
public:
    enum class Failure
    {
        none,
        noLibrary,  ///< the file is missing or is no loadable library
        noEntry,    ///< it has no "DllGetClassObject"
        noDriver,   ///< the factory refused the class identifier or the instance
        crashed     ///< the library faulted while creating the driver
    };

    /** Loads the library at path, asks its factory entry for the class
        factory of classId and creates the driver with classId as its
        interface. Nothing, with the failure and a text, when any step fails. */
    static std::unique_ptr<EngineDriverLibrary> load(const std::string& path, const EngineDriverAbi::Guid& classId,
                                                     Failure& failure, std::string& error);

    ~EngineDriverLibrary();

    EngineDriverAbi::Driver& driver() { return *object; }

private:
    EngineDriverLibrary(void* handle, EngineDriverAbi::Driver* object);

    void* handle;
    EngineDriverAbi::Driver* object;
};

} // namespace sonaro
