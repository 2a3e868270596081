#pragma once

#include <cstdint>

namespace Tessera
{

/** Signal range of a control port. */
enum SynthPortType : std::int32_t
{
    portAny = 0,
    portUnipolar = 1, ///< 0 to 1
    portBipolar = 2,  ///< -1 to 1
};

/** Describes one control input or output of a module. `peer` is the connected part of the
    other module (its source part for an input, its destination part for an output). */
struct SynthPortDescriptor
{
    std::int32_t type = portAny;
    std::int32_t kind = 0;
    char name[32] = {};
    void* peer = nullptr;
    std::int32_t peerPort = 0;
};

} // namespace Tessera
