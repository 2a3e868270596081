#pragma once

namespace Tessera
{

/** Asks the host for its tempo (VST 2 time information with the tempo wanted). The effect
    answers it from the host callback; tests with fixed answers. User-interface thread. */
class ResonautTempoSource
{
public:
    struct HostTempo
    {
        /** The host gave time information at all. */
        bool timeInfo = false;
        /** The time information carries a valid tempo. */
        bool tempoValid = false;
        /** Beats per minute, when tempoValid. */
        double tempo = 0.0;
    };

    virtual HostTempo hostTempo() = 0;

protected:
    ~ResonautTempoSource() = default;
};

} // namespace Tessera
