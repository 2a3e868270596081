/*
 * Loads a driver from a shared library through a COM-style class factory and keeps the library
 * loaded as long as the driver object lives. load reports through failure and error which step
 * went wrong; on success the returned object owns both the library handle and the driver
 * reference.
 */
#include "platform/EngineDriverLibrary.h"

#include <dlfcn.h>

namespace sonaro
{
namespace abi = EngineDriverAbi;

EngineDriverLibrary::EngineDriverLibrary(void* h, abi::Driver* d) : handle(h), object(d) {}

EngineDriverLibrary::~EngineDriverLibrary()
{
    // release runs code inside the library, so it must come before dlclose unmaps it.
    object->release();
    dlclose(handle);
}

std::unique_ptr<EngineDriverLibrary> EngineDriverLibrary::load(const std::string& path, const abi::Guid& classId,
                                                               Failure& failure, std::string& error)
{
    // RTLD_LOCAL: the driver's own symbols stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        failure = Failure::noLibrary;
        // dlerror may return null, in which case the path serves as the message.
        const char* text = dlerror();
        error = text != nullptr ? text : path;
        return nullptr;
    }
    const auto entry = reinterpret_cast<abi::GetClassObject>(dlsym(handle, abi::getClassObjectName));
    if (entry == nullptr)
    {
        dlclose(handle);
        failure = Failure::noEntry;
        error = path + " has no " + abi::getClassObjectName;
        return nullptr;
    }

    abi::Driver* driver = nullptr;
    failure = Failure::none;
    try
    {
        void* factoryObject = nullptr;
        // A refused class, a null factory or a failed createInstance leaves driver null, which is
        // sorted out below.
        if (entry(classId, abi::classFactoryId, &factoryObject) == abi::resultOk && factoryObject != nullptr)
        {
            auto* factory = static_cast<abi::ClassFactory*>(factoryObject);
            void* instance = nullptr;
            if (factory->createInstance(nullptr, classId, &instance) == abi::resultOk)
                driver = static_cast<abi::Driver*>(instance);
            // The factory is needed only to create the instance and is released whether or not
            // that worked.
            factory->release();
        }
    }
    catch (...)
    {
        // A C++ exception thrown by the library's code ends up here instead of reaching the
        // caller.
        failure = Failure::crashed;
    }
    if (driver == nullptr)
    {
        // A crashed library may have left state behind: it stays loaded.
        if (failure != Failure::crashed)
        {
            dlclose(handle);
            failure = Failure::noDriver;
        }
        error = failure == Failure::crashed ? path + " crashed creating the driver"
                                            : path + " has no driver of this class";
        return nullptr;
    }
    return std::unique_ptr<EngineDriverLibrary>(new EngineDriverLibrary(handle, driver));
}

} // namespace sonaro
