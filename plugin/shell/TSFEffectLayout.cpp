/*
 * Builds an effect's layout by starting from the caller's defaults and overwriting what the
 * embedded configuration validly supplies. Lookups write their result only on success, so a
 * missing key needs no handling of its own.
 */
#include "shell/TSFEffectLayout.h"

#include "shell/TSFEmbeddedConfiguration.h"

namespace Tessera
{
namespace
{

// More pins than any layout the configuration's capability answers name; a patched
// configuration cannot make the effect allocate for absurd counts.
constexpr std::int32_t maxChannels = 64;

// An unreadable number arrives as 0 and so fails the range check, like 65 does; count then keeps
// its value.
void readCount(const TSFEmbeddedConfiguration& configuration, const char* key, int& count)
{
    std::int32_t value = 0;
    if (configuration.lookUpEmbeddedInt(key, value) && value >= 1 && value <= maxChannels)
        count = value;
}

} // namespace

TSFEffectLayout TSFEffectLayout::read(const TSFEmbeddedConfiguration& configuration,
                                      const TSFEffectLayout& defaults)
{
    TSFEffectLayout layout = defaults;
    configuration.lookUpEmbeddedFourCC("uniqueID", layout.uniqueID);
    // Held as a number because only 1 means yes: both 0 and -1 turn it off.
    std::int32_t canMono = defaults.canMono ? 1 : 0;
    configuration.lookUpEmbeddedInt("canMono", canMono);
    layout.canMono = canMono == 1;
    // Starting at 0 makes an absent switch count as off; any other value, even -1, turns it on.
    std::int32_t useMax = 0, useDefault = 0;
    configuration.lookUpEmbeddedInt("useMaxChannels", useMax);
    configuration.lookUpEmbeddedInt("useDefaultChannels", useDefault);
    if (useMax != 0)
    {
        readCount(configuration, "maxInputChannels", layout.declaredInputs);
        readCount(configuration, "maxOutputChannels", layout.declaredOutputs);
    }
    if (useDefault != 0)
    {
        readCount(configuration, "defaultInputChannels", layout.algorithmInputs);
        readCount(configuration, "defaultOutputChannels", layout.algorithmOutputs);
    }
    return layout;
}

} // namespace Tessera
