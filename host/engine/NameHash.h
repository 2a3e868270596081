#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sonaro
{

/** The engine driver's key names: an 8-digit hash of a text (a program path,
    a card's hardware id or interface path), taken over its bytes. */
namespace NameHash
{
/** For each byte c: s = (low byte of h − c) mod 256, the low byte of h
    becomes its exclusive or with c, h is rotated right by s mod 32. The
    empty text gives 0. */
std::uint32_t of(std::string_view bytes);

/** h as "%08X". */
std::string keyName(std::uint32_t h);
} // namespace NameHash

} // namespace sonaro
