#pragma once

#include <cstdint>

namespace Tessera
{

/** A 32-bit result code: 0 or positive succeeds, negative fails.
    Deep helpers throw failing codes as exceptions of this very type; the
    boundaries to the host and the menu commands catch them. */
using CommonResult = std::int32_t;

constexpr CommonResult codeOf(std::uint32_t bits) { return static_cast<CommonResult>(bits); }

namespace Result
{
constexpr CommonResult ok = 0;

// Framework
constexpr CommonResult generalFailure = codeOf(0x80000001);
constexpr CommonResult outOfMemory = codeOf(0x80000002);
constexpr CommonResult missingObject = codeOf(0x80000003);
constexpr CommonResult outOfRange = codeOf(0x80000004); ///< also: initialisation refused
constexpr CommonResult nullArgument = codeOf(0x80000005);
constexpr CommonResult notSupported = codeOf(0x80000006); ///< also: index out of range
constexpr CommonResult badAudioInput = codeOf(0x80000007);

// Streams
constexpr CommonResult chunkNotFound = codeOf(0x8000000C);
constexpr CommonResult shortWrite = codeOf(0x8000000F);
constexpr CommonResult endOfStream = codeOf(0x80000015);
constexpr CommonResult fileIOError = codeOf(0x84000000);
constexpr CommonResult fileOpenFailed = codeOf(0x84000001);

// Files and folders
constexpr CommonResult fileNotOpen = codeOf(0x80010000); ///< also: date not convertible
constexpr CommonResult folderNotCreated = codeOf(0x80010007);
constexpr CommonResult noName = codeOf(0x8001000B);
constexpr CommonResult parentNotFolder = codeOf(0x8001000D);
constexpr CommonResult fileNotFound = codeOf(0x8001000E);
constexpr CommonResult fileInPlaceOfFolder = codeOf(0x80010010);
constexpr CommonResult removeFailed = codeOf(0x80010011);
constexpr CommonResult unknownTypeMode = codeOf(0x80010014);
constexpr CommonResult parentMissing = codeOf(0x80010017);
constexpr CommonResult bareNameFolder = codeOf(0x80010018);
constexpr CommonResult bareNameRemove = codeOf(0x80010019);
constexpr CommonResult readOnlyFile = codeOf(0x8001001A);
constexpr CommonResult noMoreEntries = codeOf(0x8000001F);
constexpr CommonResult typeOverrideDiffers = codeOf(0x20010002);
constexpr CommonResult folderExists = codeOf(0x20010004);
constexpr CommonResult extensionReplaced = codeOf(0x20010005);
} // namespace Result

constexpr bool failed(CommonResult r) { return r < 0; }
constexpr bool succeeded(CommonResult r) { return r >= 0; }

/** Throws a failing code; answers a succeeding one unchanged. */
inline CommonResult throwIfFailed(CommonResult r)
{
    if (r < 0)
        throw r;
    return r;
}

/** Four-character code: the first character is the most significant byte. */
constexpr std::uint32_t fourCC(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

} // namespace Tessera
