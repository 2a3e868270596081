#pragma once

#include "runtime/CommonStreamWrapper.h"

#include <cstdint>

namespace Tessera
{

class TSFVstPresetArray;

/** The bank chunk: a tagged header "TSFC"/"ABnk", a 20-byte bank header (length,
    unique identifier, format code, program count, reserved), the bank name "Default
    Bank" with its length, and one program chunk per program with global parameters
    included. Failures are thrown as result codes; programs read before a failure
    keep what was read. */
class TSFBankChunk
{
public:
    static constexpr const char* bankName = "Default Bank";

    static void write(const CommonStreamWrapper& stream, const TSFVstPresetArray& bank,
                      std::uint32_t uniqueID);
    /** Reads at most as many programs as the bank holds, into programs 0, 1, 2, ... */
    static void read(const CommonStreamWrapper& stream, TSFVstPresetArray& bank,
                     std::uint32_t uniqueID);
};

} // namespace Tessera
