/*
 * Each function asks the system for the length, allocates, and converts in a second call.
 */
#pragma once

// UTF-8 (the code's text) to and from UTF-16 (the Win32 "W" functions), for the Windows
// backends only.

#include <string>
#include <string_view>

#include <windows.h>

namespace Tessera::Platform
{

inline std::wstring toWide(std::string_view utf8)
{
    // The system call treats a length of zero as an error.
    if (utf8.empty())
        return {};
    // The length is passed explicitly, so no terminator is counted. A failure gives 0 and
    // therefore an empty result.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

inline std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    // n counts bytes, not characters: a single "é" gives 2.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string utf8(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr,
                              nullptr);
    return utf8;
}

} // namespace Tessera::Platform
