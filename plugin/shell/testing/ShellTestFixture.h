#pragma once

#include "shell/testing/ShellTestEffect.h"
#include "shell/testing/ShellTestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tessera::testing
{

/** An initialised test effect on a freshly reset test host. */
class ShellTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellTestHost::reset();
        effect = makeEffect();
    }

    static std::unique_ptr<ShellTestEffect> makeEffect()
    {
        auto made = std::make_unique<ShellTestEffect>(&ShellTestHost::callback);
        EXPECT_EQ(made->initialise(), 0);
        return made;
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(opcode, index, value, ptr, opt);
    }

    std::unique_ptr<ShellTestEffect> effect;
};

/** Stereo buffers of one length, with the pointer arrays a host hands over. */
struct StereoBuffers
{
    StereoBuffers(int frames, float in, float out)
        : left(std::size_t(frames), in), right(std::size_t(frames), in),
          outLeft(std::size_t(frames), out), outRight(std::size_t(frames), out)
    {
    }
    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

} // namespace Tessera::testing
