#pragma once

#include <cstdint>

namespace Tessera
{

/** Bits of a parameter descriptor's flag set. A descriptor normalises them when it
    is made: one of host/internal and one of the storage classes are always set. */
namespace ParameterFlags
{
/** Counted in the program's host-visible parameter count. */
constexpr std::uint32_t host = 1;
/** Not counted for the host. */
constexpr std::uint32_t internal = 2;
/** Stored in every program chunk. */
constexpr std::uint32_t ordinaryStorage = 4;
/** One value for all programs: stored only in bank chunks. */
constexpr std::uint32_t globalStorage = 8;
/** Never in a chunk; kept in the preference registry as a float. */
constexpr std::uint32_t preferenceFloat = 16;
/** Never stored anywhere. */
constexpr std::uint32_t notStored = 32;
/** Editor changes reach the effect as automated changes (the host is told). */
constexpr std::uint32_t automated = 64;
/** Never in a chunk; kept in the preference registry as raw value bytes. */
constexpr std::uint32_t preferenceBytes = 128;
/** The editor's Ctrl+Shift+click reset to the default value is disabled. */
constexpr std::uint32_t noResetClick = 256;
/** The algorithm gets changes only through the audio thread's flush. */
constexpr std::uint32_t deferred = 512;

/** What a caller passing 0 gets: host + ordinaryStorage + automated. */
constexpr std::uint32_t defaults = host | ordinaryStorage | automated;
} // namespace ParameterFlags

} // namespace Tessera
