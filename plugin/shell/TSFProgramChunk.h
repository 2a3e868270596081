#pragma once

#include "runtime/CommonStreamWrapper.h"

#include <cstdint>

namespace Tessera
{

class TSFVstPreset;

/** The program chunk: a tagged header "TSFC"/"APre" and a body of a 24-byte program
    header (length, unique identifier, format code, record count, host count, program
    number), the name with its zero byte, and one "TSFC"/"APar" record per stored
    parameter. Numbers are 32-bit big-endian. The body alone is an editor preset file.

    Every failure is thrown as its result code; values read before a failure stay
    in the program. */
class TSFProgramChunk
{
public:
    /** Writes the tagged header and the body; excludeGlobals leaves global parameters
        (flag 8) out. */
    static void write(const CommonStreamWrapper& stream, const TSFVstPreset& program,
                      std::int32_t programNumber, std::uint32_t uniqueID, bool excludeGlobals);
    static void writeBody(const CommonStreamWrapper& stream, const TSFVstPreset& program,
                          std::int32_t programNumber, std::uint32_t uniqueID, bool excludeGlobals);

    /** Reads a whole program chunk into program: Result::generalFailure for a wrong
        tag or another unique identifier, Result::missingObject for a record whose
        parameter the program lacks, the stream's code for missing bytes. */
    static void read(const CommonStreamWrapper& stream, TSFVstPreset& program,
                     std::uint32_t uniqueID, bool excludeGlobals);
    static void readBody(const CommonStreamWrapper& stream, TSFVstPreset& program,
                         std::uint32_t uniqueID, bool excludeGlobals);
};

} // namespace Tessera
