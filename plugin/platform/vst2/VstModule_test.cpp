/*
 * Opens plug-ins by path and checks which entry name wins, how the entry reacts to the host's
 * version answer, and how failures are reported. The plug-in paths come from macros, and FakeHost
 * supplies the host callback. Each opened module is closed when its unique_ptr leaves the test's
 * scope.
 */
#include "platform/vst2/VstModule.h"

#include "platform/vst2/test/FakeHost.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

TEST(VstModule, FindsTheCurrentEntryFirst)
{
    std::string error;
    auto module = VstModule::open(GAIN_TEST_PLUGIN_PATH, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->entryName(), "VSTPluginMain");

    FakeHost host;
    host.answer = [](const FakeHost::Call& call) -> VstIntPtr
    {
        return call.opcode == audioMasterVersion ? 2400 : 0;
    };
    AEffect* effect = module->entry()(FakeHost::callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    // effClose must run before module goes out of scope, since the dispatcher's code lives in that
    // library.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST(VstModule, FallsBackToMain)
{
    std::string error;
    auto module = VstModule::open(GAIN_TEST_MAIN_ONLY_PLUGIN_PATH, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->entryName(), "main");
}

TEST(VstModule, EntryRefusesAHostThatAnswersNoVersion)
{
    std::string error;
    auto module = VstModule::open(GAIN_TEST_PLUGIN_PATH, error);
    ASSERT_NE(module, nullptr) << error;
    FakeHost host; // answers 0 to everything
    EXPECT_EQ(module->entry()(FakeHost::callback), nullptr);
}

TEST(VstModule, FilesThatAreNoPluginAreRefusedWithAReason)
{
    // A missing file, and a real library without a VST entry: its lookup of
    // "main" must not find the test program's own main.
    for (const char* path : {"/nonexistent/plugin.so", "libm.so.6"})
    {
        // A fresh string for each path keeps the first failure's text from satisfying the second
        // check.
        std::string error;
        // The missing file fails to load; libm loads but fails the symbol lookup.
        EXPECT_EQ(VstModule::open(path, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

} // namespace
} // namespace Tessera
