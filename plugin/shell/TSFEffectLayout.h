#pragma once

#include <cstdint>

namespace Tessera
{

class TSFEmbeddedConfiguration;

/** Identity and channel layout of an effect as its set-up reads them from the
    embedded configuration: the declared pin counts go to the effect record, the
    algorithm counts to the algorithm. */
struct TSFEffectLayout
{
    std::uint32_t uniqueID = 0;
    bool canMono = true;
    int declaredInputs = 2;
    int declaredOutputs = 2;
    int algorithmInputs = 2;
    int algorithmOutputs = 2;

    /** Reads "uniqueID", "canMono" (1 means yes), and, when "useMaxChannels" is not
        0, "maxInputChannels"/"maxOutputChannels", and, when "useDefaultChannels" is
        not 0, "defaultInputChannels"/"defaultOutputChannels"; each missing key keeps
        the value of defaults. Channel counts below 1 or above 64 keep the default. */
    static TSFEffectLayout read(const TSFEmbeddedConfiguration& configuration,
                                const TSFEffectLayout& defaults);
};

} // namespace Tessera
