/*
 * Wraps the chunk requests of a VST 2 effect and checks their answers and the audio it writes. The
 * checks end in require, which aborts the process, so code after a require may rely on its
 * condition. chunkReadsBack chains the two chunk requests into a round trip.
 */
#include "resonaut/testing/EffectChecks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tessera::testing
{

std::vector<std::uint8_t> EffectChecks::chunk(AEffect* effect, bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr size = effect->dispatcher(effect, effGetChunk, isPreset ? 1 : 0, 0, &data, 0.0f);
    require(size >= 0, "effGetChunk answered a negative length");
    require(size == 0 || data != nullptr, "effGetChunk answered a length without bytes");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The bytes are copied at once, so the result does not depend on how long the effect keeps its
    // own buffer.
    return size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

VstIntPtr EffectChecks::setChunk(AEffect* effect, std::vector<std::uint8_t> bytes, bool isPreset)
{
    // The host's copy lives exactly as long as the request: reads past it are caught.
    return effect->dispatcher(effect, effSetChunk, isPreset ? 1 : 0, VstIntPtr(bytes.size()),
                              bytes.empty() ? nullptr : bytes.data(), 0.0f);
}

// Reads a chunk, writes it back and reads again. An effect that answers no chunk fails here,
// although chunk itself accepts length 0.
void EffectChecks::chunkReadsBack(AEffect* effect, bool isPreset)
{
    const std::vector<std::uint8_t> first = chunk(effect, isPreset);
    require(!first.empty(), "the effect gave no chunk");
    require(setChunk(effect, first, isPreset) == VstIntPtr(first.size()),
            "the effect's own chunk was not read whole");
    require(chunk(effect, isPreset) == first, "the chunk read back gives other bytes");
}

void EffectChecks::outputFinite(float* const* outputs, int channels, int frames)
{
    for (int c = 0; c < channels; ++c)
        if (outputs[c])
            for (int i = 0; i < frames; ++i)
                if (!std::isfinite(outputs[c][i]))
                {
                    // Channel and sample are printed first because require knows only its fixed
                    // message and does not return on false.
                    std::fprintf(stderr, "output %d sample %d is %f\n", c, i, double(outputs[c][i]));
                    require(false, "the effect wrote a sample that is not finite");
                }
}

void EffectChecks::require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

} // namespace Tessera::testing
