/*
 * Reads the effect key out of the build setting and hands out copies of it.
 */
#include "rack/EffectKey.h"

#include "settings/KeyBytes.h"

#ifndef SONARO_EFFECT_KEY
#error "SONARO_EFFECT_KEY is a setting of the build (host/rack/CMakeLists.txt)"
#endif

namespace sonaro
{

std::optional<EffectKey::Bytes> EffectKey::fromHex(std::string_view hex)
{
    return keyBytesFromHex(hex);
}

EffectKey::Bytes EffectKey::build()
{
    static_assert(std::string_view(SONARO_EFFECT_KEY).size() == 24,
                  "the effect key is 12 bytes as 24 hexadecimal digits");
    // Parsed on the first call and kept; a static local is initialised once even with several
    // threads.
    static const Bytes key = *fromHex(SONARO_EFFECT_KEY); // checked when configuring
    return key;
}

} // namespace sonaro
