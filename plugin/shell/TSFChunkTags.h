#pragma once

#include "runtime/CommonResult.h"

#include <cstdint>

namespace Tessera::ChunkTags
{

/** Type of every chunk header the effect writes. */
constexpr std::uint32_t chunkType = fourCC("TSFC");
constexpr std::uint32_t bank = fourCC("ABnk");
constexpr std::uint32_t program = fourCC("APre");
constexpr std::uint32_t parameter = fourCC("APar");
/** Format code written into every bank, program and parameter header. */
constexpr std::uint32_t formatCode = fourCC("0100");

/** Header lengths, each counting its own length field. */
constexpr std::uint32_t bankHeaderLength = 20;
constexpr std::uint32_t programHeaderLength = 24;
constexpr std::uint32_t parameterHeaderLength = 20;
/** Size of a chunk's tagged header: type, identifier, body length. */
constexpr std::int64_t chunkHeaderSize = 12;

} // namespace Tessera::ChunkTags
