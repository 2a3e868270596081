/*
 * Loads a VST 2 plug-in DLL and looks up VSTPluginMain, then main. The first match is wrapped in a
 * VstModule, which owns the handle and frees it on destruction. Otherwise open returns null with a
 * reason in error, taken from the system when the load itself fails.
 */
#include "platform/vst2/VstModule.h"

#include "common/WideText_windows.h"

namespace Tessera
{
namespace
{
// Falls back to the number when the system has no text for the code: 126 would then give "error
// 126".
std::string systemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores the address of a new buffer in text,
    // hence the cast and the LocalFree below.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = n ? Platform::toUtf8(std::wstring_view(text, n)) : std::string();
    if (text)
        ::LocalFree(text);
    // System messages usually end in a line break, which would otherwise end up inside error.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}
} // namespace

// path should be absolute, as LOAD_WITH_ALTERED_SEARCH_PATH has undefined behaviour for relative
// ones.
std::unique_ptr<VstModule> VstModule::open(const std::string& path, std::string& error)
{
    // The module's own folder is searched for the DLLs it needs, not the program's.
    const HMODULE module = ::LoadLibraryExW(Platform::toWide(path).c_str(), nullptr,
                                            LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr)
    {
        error = "cannot load " + path + ": " + systemMessage(::GetLastError());
        return nullptr;
    }
    // GetProcAddress looks only at the module's own export table.
    for (const char* symbol : {"VSTPluginMain", "main"})
    {
        if (FARPROC address = ::GetProcAddress(module, symbol))
        {
            auto entry = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(address));
            return std::unique_ptr<VstModule>(new VstModule(module, entry, symbol, path));
        }
    }
    ::FreeLibrary(module);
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
    ::FreeLibrary(static_cast<HMODULE>(handle));
}

} // namespace Tessera
