/*
 * Reads keys from hexadecimal text and gives the build's own key through the same reader.
 */
#include "cloud/ConfigurationKey.h"

#include "settings/KeyBytes.h"

#ifndef SONARO_SERVICE_CONFIG_KEY
#error "SONARO_SERVICE_CONFIG_KEY is a setting of the build (host/cloud/CMakeLists.txt)"
#endif

namespace sonaro
{

std::optional<ConfigurationKey::Bytes> ConfigurationKey::fromHex(std::string_view hex)
{
    return keyBytesFromHex(hex);
}

ConfigurationKey::Bytes ConfigurationKey::build()
{
    // Stops the build on a wrong length; it does not look at the digits.
    static_assert(std::string_view(SONARO_SERVICE_CONFIG_KEY).size() == 24,
                  "the configuration key is 12 bytes as 24 hexadecimal digits");
    // Converted once, at the first call.
    static const Bytes key = *fromHex(SONARO_SERVICE_CONFIG_KEY); // checked when configuring
    return key;
}

} // namespace sonaro
