/*
 * Tests the stored preferences through whole effect lifetimes: an effect loads them in initialise
 * and saves them when it is destroyed. The tests share a store file between successive effects
 * and, in between, open it with the Registry helper to inspect or plant keys. This works only in
 * strict order: an effect has to be gone before the helper can see what it saved, and planted keys
 * have to be written with savePersistent before the next effect starts.
 */
#include "shell/TSFPreferenceValues.h"

#include "common/TemporaryFolder.h"
#include "registry/QLRegistryNative.h"
#include "registry/REGKeyBase.h"
#include "shell/testing/ShellTestFixture.h"

namespace Tessera
{
namespace
{

using testing::ShellTestEffect;
using testing::ShellTestHost;
namespace P = testing::ShellTestParameter;

struct Registry
{
    explicit Registry(const std::string& path) : r(QLRegistryNative::create(path))
    {
        r->initialise();
        // The result is kept rather than checked, because a test may open a store that does not
        // exist yet, as SavingEmptiesTheEffectsKeyFirst does.
        loaded = r->loadPersistent("QLPluginRegistry");
    }
    ~Registry() { r->Release(); }
    // Goes down one name at a time and gives up with REGKeyHandle(-1) at the first that fails. The
    // type applies to the last name, the ones before it being folders: for "Effects", "Resonaut",
    // "Private", "Meter@0001" with the floating type, three folders are opened and then one float
    // entry.
    REGKeyHandle find(std::initializer_list<const char*> path, std::uint32_t type = REGType::folder)
    {
        REGKeyHandle key = rootKeyHandle;
        for (const char* name : path)
            if (failed(r->openKey(key, name,
                                  type == REGType::folder || name != *std::prev(path.end())
                                      ? REGType::folder
                                      : type,
                                  &key)))
                return REGKeyHandle(-1);
        return key;
    }
    QLRegistryNative* r;
    CommonResult loaded;
};

// The store has to be set before initialise, which reads from it. The effect is handed out by
// pointer so that a test can choose the moment of its destruction, and so of saving. EXPECT is
// used because ASSERT needs a function returning void.
std::unique_ptr<ShellTestEffect> effectWith(const std::string& store)
{
    auto effect = std::make_unique<ShellTestEffect>(&ShellTestHost::callback);
    effect->useRegistryFile(store);
    EXPECT_EQ(effect->initialise(), 0);
    return effect;
}

} // namespace

TEST(TSFPreferenceValues, ValueNamesCarryTheHostOrInternalNumber)
{
    ShellTestHost::reset();
    ShellTestEffect effect(&ShellTestHost::callback);
    effect.initialise();
    const auto& program = *effect.getPresetArray().get(0);
    EXPECT_EQ(TSFPreferenceValues::valueName(*program.getParameter(P::meter), P::hostCount),
              "Meter@0001");
    EXPECT_EQ(TSFPreferenceValues::valueName(*program.getParameter(P::gain), P::hostCount),
              "Gain@0000");
}

TEST(TSFPreferenceValues, ShutdownSavesAndTheNextStartLoadsThem)
{
    ShellTestHost::reset();
    Platform::TemporaryFolder folder;
    const std::string store = folder / "store.reg";
    {
        // Destroyed at the end of this block, which writes the store that the next block reads.
        auto effect = effectWith(store);
        // 0.75 has an exact float form, so the way through a 4-byte entry loses nothing and the
        // comparison below can be strict.
        effect->getPresetArray().get(0)->setPlain(P::meter, 0.75);
        effect->getPresetArray().get(0)->setPlain(P::amount, 42);
    }
    {
        Registry registry(store);
        ASSERT_EQ(registry.loaded, 0);
        EXPECT_NE(registry.find({"Effects", "Resonaut", "Static"}), REGKeyHandle(-1));
        EXPECT_NE(
            registry.find({"Effects", "Resonaut", "Private", "Meter@0001"}, REGType::floating),
            REGKeyHandle(-1));
        EXPECT_NE(registry.find({"Effects", "Resonaut", "Private", "Amount@0002"}, REGType::chunk),
                  REGKeyHandle(-1));
        // The same name under "Public" must be absent: Meter is an internal parameter and is
        // stored in one folder only.
        EXPECT_EQ(registry.find({"Effects", "Resonaut", "Public", "Meter@0001"}, REGType::floating),
                  REGKeyHandle(-1));
    }
    auto effect = effectWith(store);
    // The values were set in program 0 alone; finding them in each program shows that load spread
    // them.
    for (int n = 0; n < P::programCount; ++n)
    {
        EXPECT_DOUBLE_EQ(effect->getPresetArray().get(n)->getPlain(P::meter), 0.75) << n;
        EXPECT_DOUBLE_EQ(effect->getPresetArray().get(n)->getPlain(P::amount), 42) << n;
    }
}

TEST(TSFPreferenceValues, SavingEmptiesTheEffectsKeyFirst)
{
    ShellTestHost::reset();
    Platform::TemporaryFolder folder;
    const std::string store = folder / "store.reg";
    {
        Registry registry(store);
        REGKeyHandle key = rootKeyHandle;
        // Each call passes key by value as the parent and then overwrites it, so the calls step
        // down to Effects/Resonaut/Stale.
        registry.r->createKey(rootKeyHandle, "Effects", REGType::folder, &key);
        registry.r->createKey(key, "Resonaut", REGType::folder, &key);
        registry.r->createKey(key, "Stale", REGType::folder, &key);
        // A neighbour outside the effect's key, to show that saving does not clear more than its
        // own branch.
        registry.r->createKey(rootKeyHandle, "Other", REGType::folder, &key);
        ASSERT_EQ(registry.r->savePersistent("QLPluginRegistry"), 0);
    }
    // Starts an effect and destroys it at once, so one load and one save run over the planted
    // tree.
    effectWith(store).reset();
    Registry registry(store);
    EXPECT_EQ(registry.find({"Effects", "Resonaut", "Stale"}), REGKeyHandle(-1));
    EXPECT_NE(registry.find({"Effects", "Resonaut", "Public"}), REGKeyHandle(-1));
    EXPECT_NE(registry.find({"Other"}), REGKeyHandle(-1)) << "other keys of the tree stay";
}

TEST(TSFPreferenceValues, SupportMenuSwitchFollowsTheRootEntry)
{
    ShellTestHost::reset();
    Platform::TemporaryFolder folder;
    const std::string store = folder / "store.reg";
    // The temporary effect lives until the end of this statement, so it has finished with the
    // store before the next block opens it.
    EXPECT_FALSE(effectWith(store)->hasStateFlags(TSFAudioEffectX::stateSupportMenu));
    {
        Registry registry(store);
        REGKeyHandle key = rootKeyHandle;
        registry.r->createKey(rootKeyHandle, "EnableSupportMenu", REGType::folder, &key);
        ASSERT_EQ(registry.r->savePersistent("QLPluginRegistry"), 0);
    }
    EXPECT_TRUE(effectWith(store)->hasStateFlags(TSFAudioEffectX::stateSupportMenu));
}

TEST(TSFPreferenceValues, AFailedStartKeepsTheStoredValues)
{
    ShellTestHost::reset();
    Platform::TemporaryFolder folder;
    const std::string store = folder / "store.reg";
    {
        auto effect = effectWith(store);
        effect->getPresetArray().get(0)->setPlain(P::meter, 0.75);
    }
    {
        // Built by hand because failSetUp must be set before initialise, and because effectWith
        // expects a successful start.
        ShellTestEffect failing(&ShellTestHost::callback);
        failing.useRegistryFile(store);
        failing.failSetUp = true;
        EXPECT_LT(failing.initialise(), 0);
    }
    // The failed effect was destroyed at the end of the block above. Had it saved on the way out,
    // its own values could have replaced the stored 0.75.
    EXPECT_DOUBLE_EQ(effectWith(store)->getPresetArray().get(0)->getPlain(P::meter), 0.75);
}

} // namespace Tessera
