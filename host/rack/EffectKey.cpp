#include "rack/EffectKey.h"

#ifndef SONARO_EFFECT_KEY
#error "SONARO_EFFECT_KEY is a setting of the build (host/rack/CMakeLists.txt)"
#endif

namespace sonaro
{

namespace
{
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<EffectKey::Bytes> EffectKey::fromHex(std::string_view hex)
{
    Bytes key{};
    if (hex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key[i] = std::uint8_t(high * 16 + low);
    }
    return key;
}

EffectKey::Bytes EffectKey::build()
{
    static_assert(std::string_view(SONARO_EFFECT_KEY).size() == 24,
                  "the effect key is 12 bytes as 24 hexadecimal digits");
    static const Bytes key = *fromHex(SONARO_EFFECT_KEY); // checked when configuring
    return key;
}

} // namespace sonaro
