#pragma once

#include "resonaut/ResonautParameterIndex.h"

#include <array>
#include <memory>

namespace Tessera
{

class ResFreqScaler;
class ResonautProgramBuilder;

/** The effect's parameter set (33 parameters, 21 of them for the host) and its 19 factory
    programs: builds one template parameter per kind, the working program from them, each
    factory program by setting display texts, and links LFOAmount, EnvAmount and CutOff to
    their editor shadows in every program of the bank. User-interface thread. */
class ResonautFactoryPrograms
{
public:
    static constexpr int programCount = 19;
    /** Program names fit the program's 24-byte name field. */
    static constexpr int maxNameLength = 23;

    /** One factory program: its name and the display texts of parameters 0-19. */
    struct Row
    {
        const char* name;
        std::array<const char*, ResonautParameterIndex::soundCount> texts;
    };

    static const std::array<Row, programCount>& rows();

    /** Fills `builder`'s bank with the factory programs and links them. Answers the
        frequency scaler that CutOff and its shadow use (the effect keeps it). Out of memory
        is thrown as Result::generalFailure. */
    static std::shared_ptr<const ResFreqScaler> build(ResonautProgramBuilder& builder);

    /** Links 8 -> 25, 19 -> 26 and 11 -> 27 (relative) in every program of the bank; a
        program lacking one of them is left unlinked there. */
    static void linkBank(ResonautProgramBuilder& builder);
};

} // namespace Tessera
