#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessera
{

class TSFVstPresetArray;

/** The support menu's two source generators: C++ text a developer copies into an
    effect's program-creation code or its default bank. */
class TSFSourceGenerator
{
public:
    /** One block per program: a "preset.SetFromDisplay(index, "display");" line
        for each parameter at list positions 0 to hostCount - 1, then the line that
        adds the program under its name. */
    static std::string presetDefinitions(const TSFVstPresetArray& bank, int hostCount);
    /** The bytes of a bank chunk as a C array g_DefaultBankChunk of
        DEFAULT_CHUNK_SIZE bytes, 24 to a line. */
    static std::string defaultBankSource(const std::uint8_t* bytes, std::size_t size);
};

} // namespace Tessera
