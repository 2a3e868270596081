#include "common/TemporaryFolder.h"

#include "common/WideText_windows.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace Tessera::Platform
{

TemporaryFolder::TemporaryFolder()
{
    wchar_t base[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH)
        throw std::system_error(int(::GetLastError()), std::system_category(), "GetTempPathW");
    std::wstring prefix = std::wstring(base, length) + L"resonaut-";
    // A name made from the process, the time and a counter; CreateDirectory fails on a
    // name taken, so two processes never share one.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::wstring candidate = prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(::GetTickCount()) + L"-" +
                                       std::to_wstring(++counter);
        if (::CreateDirectoryW(candidate.c_str(), nullptr))
        {
            folder = toUtf8(candidate);
            // One separator throughout: callers append "/" + name.
            for (auto& c : folder)
                if (c == '\\')
                    c = '/';
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::system_error(int(::GetLastError()), std::system_category(), "CreateDirectoryW");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    const std::filesystem::path top(toWide(folder));
    // Tests mark entries read-only; clear that so that everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(top, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(top, ignored);
}

} // namespace Tessera::Platform
