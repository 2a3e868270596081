#pragma once

#include "settings/KeyBytes.h"

#include <optional>
#include <string_view>

namespace sonaro
{

/** The 12-byte Blowfish key of every effect file (".efx"), a setting of the
    build (SONARO_EFFECT_KEY in host/rack/CMakeLists.txt). Files made with
    another key do not load. */
class EffectKey
{
public:
    using Bytes = KeyBytes;

    /** The key this program was built with. */
    static Bytes build();

    /** A key written as 24 hexadecimal digits; nothing for other text. */
    static std::optional<Bytes> fromHex(std::string_view hex);
};

} // namespace sonaro
