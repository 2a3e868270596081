#pragma once

#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <cstdint>
#include <vector>

namespace Tessera::testing
{

/** What holds after every host request a fuzz target makes; a check that fails prints what
    broke and aborts, so that libFuzzer keeps the input. */
struct EffectChecks
{
    /** The effect's chunk as the host gets it (a copy; empty when it answers none). */
    static std::vector<std::uint8_t> chunk(AEffect* effect, bool isPreset);
    /** Hands bytes to effSetChunk; answers the bytes consumed. */
    static VstIntPtr setChunk(AEffect* effect, std::vector<std::uint8_t> bytes, bool isPreset);
    /** The effect's own chunk reads back whole and, written again, gives the same bytes. */
    static void chunkReadsBack(AEffect* effect, bool isPreset);
    /** Every sample of the first frames of each present channel is finite. */
    static void outputFinite(float* const* outputs, int channels, int frames);
    /** Aborts with the message when condition is false. */
    static void require(bool condition, const char* what);
};

} // namespace Tessera::testing
