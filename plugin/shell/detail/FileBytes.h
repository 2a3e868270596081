#pragma once

#include "runtime/CommonResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessera::detail
{

/** Largest file the menus read whole: far above any bank, small enough to refuse
    a wrong file before allocating for it. */
constexpr std::int64_t maxMenuFileSize = std::int64_t(16) << 20;

/** The whole file; Result::fileOpenFailed, Result::fileIOError, or
    Result::outOfRange for a file above maxMenuFileSize. */
CommonResult readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
/** Replaces the file with the bytes. */
CommonResult writeFileBytes(const std::string& path, const void* data, std::size_t size);

} // namespace Tessera::detail
