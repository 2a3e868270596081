/*
 * Checks the hosted plug-in class and the offline renderer against plug-in files whose paths come
 * from build macros. A gain effect stands for the well-behaved case: its names, programs, state
 * chunks and rendered samples are compared with known values. A table of faulty plug-ins then
 * covers the refusals in load and the limits put on answers afterwards.
 */
#include "tools/vsthost/VstHostedPlugin.h"

#include "tools/vsthost/VstOfflineRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tessera
{
namespace
{

std::unique_ptr<VstHostedPlugin> loadGain(VstHostedPlugin::Settings settings = {})
{
    std::string error;
    auto plugin = VstHostedPlugin::load(GAIN_TEST_PLUGIN_PATH, settings, error);
    // EXPECT reports the load error but does not stop the test, so callers still assert on the
    // pointer before using it.
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

TEST(VstHostedPlugin, ReportsTheEffectsNamesAndCounts)
{
    auto plugin = loadGain();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->entryName(), "VSTPluginMain");
    EXPECT_EQ(plugin->effectName(), "GainTest");
    EXPECT_EQ(plugin->vendorString(), "Tessera Test");
    EXPECT_EQ(plugin->productString(), "Gain Test Effect");
    EXPECT_EQ(plugin->vstVersion(), 2200);
    EXPECT_EQ(plugin->numParameters(), 2);
    EXPECT_EQ(plugin->numPrograms(), 2);
    // The three queries cover the three values canDo can return.
    EXPECT_EQ(plugin->canDo("2in2out"), 1);
    EXPECT_EQ(plugin->canDo("receiveVstEvents"), -1);
    EXPECT_EQ(plugin->canDo("somethingElse"), 0);
}

TEST(VstHostedPlugin, ProgramsAndParameterTextsFollowTheProgram)
{
    auto plugin = loadGain();
    ASSERT_NE(plugin, nullptr);
    // Read before setProgram(1), so the name is fetched by index and not through a switch.
    EXPECT_EQ(plugin->programNameIndexed(1).value_or(""), "Half Inverted");
    plugin->setProgram(1);
    EXPECT_EQ(plugin->program(), 1);
    EXPECT_EQ(plugin->programName(), "Half Inverted");
    EXPECT_EQ(plugin->parameterName(0), "Gain");
    EXPECT_EQ(plugin->parameterDisplay(0), "0.50");
    EXPECT_EQ(plugin->parameterLabel(0), "x");
    EXPECT_EQ(plugin->parameterDisplay(1), "On");
    // The top of the parameter range displays as 2.00, so the text is the gain factor and not the
    // raw value.
    plugin->setParameter(0, 1.0f);
    EXPECT_EQ(plugin->parameterDisplay(0), "2.00");
}

TEST(VstHostedPlugin, BankAndProgramChunksRoundTripBetweenInstances)
{
    auto first = loadGain();
    auto second = loadGain();
    ASSERT_TRUE(first && second);
    first->setProgram(1);
    // An edited value, so the second instance can only have it from the chunk.
    first->setParameter(0, 0.875f);
    const auto bank = first->chunk(false);
    ASSERT_TRUE(bank.has_value());
    EXPECT_TRUE(second->setChunk(*bank, false));
    EXPECT_EQ(second->chunk(false), bank);
    // The edit was made in program 1, so that program must be current before the value is read
    // back.
    second->setProgram(1);
    EXPECT_FLOAT_EQ(second->parameter(0), 0.875f);

    first->setParameter(1, 0.0f);
    const auto program = first->chunk(true);
    ASSERT_TRUE(program.has_value());
    // Another program is made current, so the single-program chunk has to load into a slot other
    // than the one it came from.
    second->setProgram(0);
    EXPECT_TRUE(second->setChunk(*program, true));
    EXPECT_FLOAT_EQ(second->parameter(0), 0.875f);
    EXPECT_FLOAT_EQ(second->parameter(1), 0.0f);
    // The bytes are not empty and the effect supports chunks, so the refusal comes from the
    // plug-in and not from setChunk's own check.
    EXPECT_FALSE(second->setChunk({1, 2, 3}, true));
}

TEST(VstHostedPlugin, RenderingAppliesTheProgramAndTheHostAnswersTheEffect)
{
    // Both values differ from the defaults of 48000 and 512, so the text compared at the end shows
    // that they reached the effect.
    auto plugin = loadGain({44100.0, 64});
    ASSERT_NE(plugin, nullptr);
    plugin->setProgram(1); // gain 0.5, inverted

    WavAudio input;
    input.sampleRate = 44100;
    input.channels = {std::vector<float>(200), std::vector<float>(200)};
    for (int i = 0; i < 200; ++i)
    {
        // The left channel ramps from 0 to 0.995 and the right from -1 to 0.99, so swapped
        // channels or a misplaced block would change the result.
        input.channels[0][i] = static_cast<float>(i) / 200.0f;
        input.channels[1][i] = -1.0f + static_cast<float>(i) / 100.0f;
    }
    WavAudio output;
    std::string error;
    ASSERT_TRUE(VstOfflineRenderer::render(*plugin, input, 64, output, error)) << error;
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.frames(), 200u);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 200; ++i)
            ASSERT_FLOAT_EQ(output.channels[c][i], -0.5f * input.channels[c][i]) << c << ":" << i;

    // What the effect saw: our version, the settings, the tempo, and the
    // transport at the start of the last block (200 frames in blocks of 64).
    char seen[256] = {};
    // The blocks hold 64, 64, 64 and 8 frames, so the last starts at 3 * 64 = 192, although the
    // host's own position has reached 200 by now.
    plugin->dispatch(effVendorSpecific, CCONST('T', 'g', 't', 's'), sizeof seen, seen);
    EXPECT_STREQ(seen, "version=2400 rate=44100 block=64 tempo=120.0 pos=192");
}

TEST(VstHostedPlugin, MonoSourceFeedsEveryInput)
{
    auto plugin = loadGain();
    ASSERT_NE(plugin, nullptr);
    WavAudio input;
    input.sampleRate = 48000;
    input.channels = {std::vector<float>(10, 0.25f)};
    WavAudio output;
    std::string error;
    ASSERT_TRUE(VstOfflineRenderer::render(*plugin, input, 512, output, error));
    // Output 1 is checked because the source has no second channel: input 1 must have received
    // channel 0. All 10 frames fit in one short block.
    EXPECT_FLOAT_EQ(output.channels[1][9], 0.25f); // program 0 is unity gain
}

struct BadPlugin
{
    const char* file;
    const char* reason; // part of the error, or null when the plug-in loads
};

// The first three plug-ins fail at successive checks in load. The fourth loads, and its answers
// are then held to the limits.
TEST(VstHostedPlugin, MisbehavingPluginsAreRefusedOrContained)
{
    const BadPlugin cases[] = {{"BadNullEffect" BAD_PLUGIN_SUFFIX, "no effect"},
                               {"BadBadMagic" BAD_PLUGIN_SUFFIX, "no VST 2 effect record"},
                               {"BadAbsurdCounts" BAD_PLUGIN_SUFFIX, "implausible"},
                               {"BadRudeAnswers" BAD_PLUGIN_SUFFIX, nullptr}};
    for (const BadPlugin& c : cases)
    {
        std::string error;
        auto plugin =
            VstHostedPlugin::load(std::string(BAD_PLUGIN_FOLDER) + "/" + c.file, {}, error);
        if (c.reason != nullptr)
        {
            EXPECT_EQ(plugin, nullptr) << c.file;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
            continue;
        }
        ASSERT_NE(plugin, nullptr) << c.file << ": " << error;
        // 1023 characters is the longest text the buffer allows: 1024 bytes less the terminator.
        EXPECT_EQ(plugin->effectName().size(),
                  static_cast<std::size_t>(VstHostedPlugin::textBufferBytes - 1));
        EXPECT_EQ(plugin->parameterName(0).size(),
                  static_cast<std::size_t>(VstHostedPlugin::textBufferBytes - 1));
        EXPECT_FALSE(plugin->chunk(false).has_value()); // a length without data
        EXPECT_EQ(plugin->canDo("anything"), 1);
        EXPECT_FALSE(plugin->canProcess()); // it has no process functions
        WavAudio input{48000, {std::vector<float>(8)}}, output;
        // render refuses through canProcess, before it resumes the effect.
        EXPECT_FALSE(VstOfflineRenderer::render(*plugin, input, 4, output, error));
    }
}

} // namespace
} // namespace Tessera
