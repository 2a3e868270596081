#pragma once

namespace sonaro
{

/** The effect stage of the engine's mixer: the rack's processor player, or
    whatever stands in for it. Called on the audio thread with the voice as
    two input channels and two output channels to fill, n samples each; it
    must not allocate or wait. */
class MixerEffects
{
public:
    virtual ~MixerEffects() = default;
    virtual void process(const float* const* inputs, float* const* outputs, int n) = 0;
};

} // namespace sonaro
