/*
 * Names the failure codes that the registry's calls return beside Result::ok. Callers compare
 * against these constants, and some cover several causes, so a code alone may not tell which step
 * failed.
 */
#pragma once

#include "runtime/CommonResult.h"

namespace Tessera::Result
{
constexpr CommonResult registryNotInitialised = codeOf(0x80150001);
constexpr CommonResult keyTypeMismatch = codeOf(0x80150002);
constexpr CommonResult keyNotFound = codeOf(0x80150005); ///< also: could not be created
constexpr CommonResult keyNotOpened = codeOf(0x80150006); ///< also: no stored tree
constexpr CommonResult registryFormat = codeOf(0x80150007);
constexpr CommonResult valueNotStored = codeOf(0x80150008);
constexpr CommonResult keyHasNoValue = codeOf(0x8015000A);
constexpr CommonResult keyDeleted = codeOf(0x8015000E);
} // namespace Tessera::Result
