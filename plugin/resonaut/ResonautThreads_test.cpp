// The plug-in module as a host drives it from two threads: the host's user-interface
// thread sets parameters, changes programs and reads and writes chunks while its audio
// thread processes blocks. Run under ThreadSanitizer (label tsan), a data race between
// the two fails the test; in the other builds it checks that both sides got through
// and that the sound stayed finite.

#include "platform/vst2/VstModule.h"
#include "platform/vst2/pluginterfaces/vst2.x/aeffectx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Tessera::VstModule;

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int blockFrames = 256;

class ResonautThreads : public testing::Test
{
protected:
    void SetUp() override
    {
        // Preferences go to a folder of the test's own.
        home = std::filesystem::temp_directory_path() / ("resonaut-threads-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);

        std::string error;
        module = VstModule::open(RESONAUT_MODULE_PATH, error);
        ASSERT_NE(module, nullptr) << error;
        effect = module->entry()(&host);
        ASSERT_NE(effect, nullptr);
        call(effOpen);
        call(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        call(effSetBlockSize, 0, blockFrames);
        call(effMainsChanged, 0, 1);
    }

    void TearDown() override
    {
        if (effect != nullptr)
        {
            call(effMainsChanged, 0, 0);
            call(effClose);
        }
        module.reset();
        std::filesystem::remove_all(home);
    }

    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* pointer = nullptr,
                   float option = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, pointer, option);
    }

    std::filesystem::path home;
    std::unique_ptr<VstModule> module;
    AEffect* effect = nullptr;
};

TEST_F(ResonautThreads, ParameterProgramAndChunkCallsWhileAnotherThreadProcesses)
{
    ASSERT_EQ(effect->numInputs, 2);
    ASSERT_EQ(effect->numOutputs, 2);
    std::atomic<bool> done {false};
    std::atomic<int> blocks {0};
    std::atomic<int> nonFinite {0};

    std::thread audio([&] {
        std::vector<float> inL(blockFrames), inR(blockFrames), outL(blockFrames), outR(blockFrames);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        double phase = 0.0;
        // Until the other thread is through: every call of it meets processing.
        while (!done.load())
        {
            for (int i = 0; i < blockFrames; ++i, phase += 2.0 * M_PI * 220.0 / 48000.0)
                inL[std::size_t(i)] = inR[std::size_t(i)] = float(0.5 * std::sin(phase));
            effect->processReplacing(effect, in, out, blockFrames);
            for (int i = 0; i < blockFrames; ++i)
                if (!std::isfinite(outL[std::size_t(i)]) || !std::isfinite(outR[std::size_t(i)]))
                    ++nonFinite;
            ++blocks;
        }
    });

    // The user-interface side: every host parameter swept, programs changed, the bank's
    // and a program's chunks read back and written again, displays asked; on until the
    // audio thread has processed a few hundred blocks meanwhile.
    int rounds = 0;
    for (; rounds < 40 || blocks.load() < 400; ++rounds)
    {
        for (int p = 0; p < effect->numParams; ++p)
        {
            effect->setParameter(effect, p, float((rounds * 7 + p * 3) % 11) / 10.0f);
            char text[64] {};
            call(effGetParamDisplay, p, 0, text);
            (void)effect->getParameter(effect, p);
        }
        call(effSetProgram, 0, rounds % effect->numPrograms);
        for (const VstInt32 isPreset : {0, 1})
        {
            void* data = nullptr;
            const auto size = call(effGetChunk, isPreset, 0, &data);
            ASSERT_GT(size, 0);
            const std::vector<char> copy(static_cast<char*>(data), static_cast<char*>(data) + size);
            call(effBeginSetProgram);
            call(effSetChunk, isPreset, VstIntPtr(copy.size()), const_cast<char*>(copy.data()));
            call(effEndSetProgram);
        }
    }
    done = true;
    audio.join();

    EXPECT_GE(rounds, 40);
    EXPECT_GE(blocks.load(), 400);
    EXPECT_EQ(nonFinite.load(), 0);
}

} // namespace
