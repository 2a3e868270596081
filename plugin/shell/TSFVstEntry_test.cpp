/*
 * Tests effect creation with a fake host callback and factories that succeed, fail in set-up or
 * throw. Two file-wide counters record constructions and destructions, so a leaked or doubly
 * destroyed effect shows up as a wrong count. The last test loads the built plug-in file and goes
 * through its exported entry instead.
 */
#include "shell/TSFVstEntry.h"

#include "platform/vst2/VstModule.h"
#include "shell/testing/ShellTestEffect.h"
#include "shell/testing/ShellTestHost.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

using testing::ShellTestHost;

// Shared by the tests of this file, so a test that checks the counts sets both to 0 first.
int constructed = 0;
int destroyed = 0;

class CountedEffect : public testing::ShellTestEffect
{
public:
    explicit CountedEffect(audioMasterCallback host) : ShellTestEffect(host) { ++constructed; }
    ~CountedEffect() override { ++destroyed; }
};

TSFAudioEffectX* makeCounted(audioMasterCallback host)
{
    return new CountedEffect(host);
}

TSFAudioEffectX* makeFailing(audioMasterCallback host)
{
    auto* effect = new CountedEffect(host);
    effect->failSetUp = true;
    return effect;
}

TSFAudioEffectX* throwing(audioMasterCallback)
{
    throw Result::outOfMemory;
}

} // namespace

TEST(TSFVstEntry, HostWithoutVersionGetsNothing)
{
    ShellTestHost::reset();
    ShellTestHost::state().version = 0;
    constructed = destroyed = 0;
    EXPECT_EQ(TSFVstEntry::createEffect(&ShellTestHost::callback, &makeCounted), nullptr);
    // The host's version is asked for before the factory runs, so no effect is ever made.
    EXPECT_EQ(constructed, 0);
}

TEST(TSFVstEntry, FailuresDestroyTheHalfBuiltEffect)
{
    ShellTestHost::reset();
    constructed = destroyed = 0;
    EXPECT_EQ(TSFVstEntry::createEffect(&ShellTestHost::callback, &makeFailing), nullptr);
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(destroyed, 1);
    // The factory throws before there is an effect to delete; the exception must end as null and
    // not reach the host.
    EXPECT_EQ(TSFVstEntry::createEffect(&ShellTestHost::callback, &throwing), nullptr);
    EXPECT_EQ(TSFVstEntry::createEffect(nullptr, &makeCounted), nullptr);
}

TEST(TSFVstEntry, EffectIsClosedThroughItsRecord)
{
    ShellTestHost::reset();
    constructed = destroyed = 0;
    AEffect* record = TSFVstEntry::createEffect(&ShellTestHost::callback, &makeCounted);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->numPrograms, testing::ShellTestParameter::programCount);
    // Closing through the dispatcher destroys the effect, so the test does not delete it and must
    // not use the record afterwards.
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(destroyed, 1);
}

TEST(TSFVstEntry, PluginFileExportsTheEntry)
{
    ShellTestHost::reset();
    std::string error;
    // The module stays open until the test ends, because the record's dispatcher runs code inside
    // it.
    auto module = VstModule::open(SHELL_TEST_PLUGIN_PATH, error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->entryName(), "VSTPluginMain");
    AEffect* record = module->entry()(&ShellTestHost::callback);
    ASSERT_NE(record, nullptr);
    char name[64] = "";
    record->dispatcher(record, effGetEffectName, 0, 0, name, 0.0f);
    EXPECT_STREQ(name, "Resonaut");
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
}

} // namespace Tessera
