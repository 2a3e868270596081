/*
 * Gives each WavResult a short fixed text for messages.
 */
#include "tools/vsthost/WavAudio.h"

namespace Tessera
{

const char* describe(WavResult result)
{
    switch (result)
    {
    case WavResult::ok:
        return "ok";
    case WavResult::cannotOpen:
        return "cannot open the file";
    case WavResult::notWave:
        return "not a RIFF/WAVE file";
    case WavResult::noFormat:
        return "no format chunk";
    case WavResult::unsupportedFormat:
        return "unsupported sample format (16/24/32-bit PCM or 32-bit float)";
    case WavResult::noData:
        return "no data chunk";
    case WavResult::cannotWrite:
        return "cannot write the file";
    }
    // Reached only by a value outside the named ones; without a default label, compilers can warn
    // when a new result has no case.
    return "unknown";
}

} // namespace Tessera
