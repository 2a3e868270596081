#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonaro
{

/** When a file or folder was created, in milliseconds since 1970 (UTC): the
    order the sound library lists its categories and sounds by. Nothing when
    the path cannot be examined. Any thread. */
std::optional<std::int64_t> fileCreationTimeMs(const std::string& path);

} // namespace sonaro
