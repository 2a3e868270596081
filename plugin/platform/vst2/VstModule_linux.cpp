/*
 * Loads a VST 2 plug-in as a Linux shared library and finds its entry function, trying
 * VSTPluginMain before main. On success the dlopen handle passes to the VstModule, whose
 * destructor closes it, so the entry must not be called after that. On failure open returns null
 * and puts the reason in error.
 */
#include "platform/vst2/VstModule.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace Tessera
{
namespace
{
/** Finds symbol in the loaded file itself, never in the program or another library. */
void* findOwnSymbol(void* handle, const char* symbol)
{
    void* address = dlsym(handle, symbol);
    if (address == nullptr)
        return nullptr;
    // dlsym on a handle also searches the library's dependencies, so the file that holds the
    // address is compared with the handle's own.
    link_map* map = nullptr;
    Dl_info info{};
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        dladdr(address, &info) == 0 || info.dli_fname == nullptr || map->l_name == nullptr)
        return nullptr;
    return std::strcmp(info.dli_fname, map->l_name) == 0 ? address : nullptr;
}
} // namespace

std::unique_ptr<VstModule> VstModule::open(const std::string& path, std::string& error)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // dlerror clears its message when read, so it is called once and kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }
    for (const char* symbol : {"VSTPluginMain", "main"})
    {
        if (void* address = findOwnSymbol(handle, symbol))
        {
            auto entry = reinterpret_cast<VstPluginMainProc>(address);
            return std::unique_ptr<VstModule>(new VstModule(handle, entry, symbol, path));
        }
    }
    // No VstModule owns the handle yet, so it is closed here.
    dlclose(handle);
    error = path + " exports neither VSTPluginMain nor main";
    return nullptr;
}

VstModule::VstModule(void* handle, VstPluginMainProc entry, std::string symbol, std::string path)
    : handle(handle), entryFunction(entry), entrySymbol(std::move(symbol)),
      filePath(std::move(path))
{
}

VstModule::~VstModule()
{
    dlclose(handle);
}

} // namespace Tessera
