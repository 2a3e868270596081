#pragma once

// Tests set a file's modification time to the millisecond. The C++ library of the Windows
// cross compiler sets whole seconds only; there the system's own call does it.

#include <chrono>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace Tessera::testing
{

inline void setModificationTime(const std::string& path,
                                std::chrono::sys_time<std::chrono::milliseconds> when)
{
#if defined(_WIN32)
    // FILETIME: 100-nanosecond steps since 1601-01-01 UTC.
    const auto steps = (when.time_since_epoch().count() + 11644473600000LL) * 10000;
    FILETIME time{DWORD(steps & 0xFFFFFFFF), DWORD(steps >> 32)};
    const HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
#else
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(when)));
#endif
}

} // namespace Tessera::testing
