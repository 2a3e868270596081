#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffect.h"

#include <memory>
#include <string>
#include <utility>

namespace Tessera
{

/**
 * A VST 2 plug-in file loaded into the process, seen from the host side: its
 * entry function ("VSTPluginMain", else "main"). The file is unloaded when
 * the object goes, so every effect made from it must be closed first.
 */
class VstModule
{
public:
    /** Loads the file; answers null and fills error when it cannot be loaded or has no entry. */
    static std::unique_ptr<VstModule> open(const std::string& path, std::string& error);
    ~VstModule();

    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    VstPluginMainProc entry() const { return entryFunction; }
    /** "VSTPluginMain" or "main". */
    const std::string& entryName() const { return entrySymbol; }
    const std::string& path() const { return filePath; }

private:
    VstModule(void* handle, VstPluginMainProc entry, std::string symbol, std::string path);

    void* handle;
    VstPluginMainProc entryFunction;
    std::string entrySymbol;
    std::string filePath;
};

} // namespace Tessera
