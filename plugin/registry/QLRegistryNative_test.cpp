/*
 * Tests the persistent registry against a store file in a temporary folder. Two registries are
 * opened on the same file, so what one saves the other must load from the store and not from
 * shared memory. Other tests open the file as a hive, either to inspect the keys and values a save
 * produced or to plant content before a load.
 */
#include "RegistryTestTree.h"

#include "common/TemporaryFolder.h"
#include "registry/QLRegistryNative.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Tessera;
using namespace Tessera::testing;
using Platform::RegistryHive;
using Platform::RegistryStore;
namespace fs = std::filesystem;

namespace
{
constexpr const char* tree = "QLPluginRegistry";

struct NativeFixture : ::testing::Test
{
    NativeFixture()
    {
        registry = QLRegistryNative::create(storePath);
        loaded = QLRegistryNative::create(storePath);
        registry->initialise();
        loaded->initialise();
    }
    ~NativeFixture() override
    {
        registry->Release();
        loaded->Release();
    }

    // Reads the file afresh on each call, so a hive fetched before a save does not show that save.
    RegistryHive storeContent()
    {
        RegistryHive hive;
        EXPECT_EQ(RegistryStore(storePath).read(hive), RegistryStore::Status::ok);
        return hive;
    }

    Platform::TemporaryFolder folder;
    // Built from folder, which must therefore be declared first; the constructor body then hands
    // the path to both registries.
    const std::string storePath = folder / "HKEY_CURRENT_USER.reg";
    QLRegistryNative* registry;
    QLRegistryNative* loaded;
};
} // namespace

TEST_F(NativeFixture, AFirstStartFindsNoTree)
{
    EXPECT_EQ(loaded->loadPersistent(tree), Result::keyNotOpened);
    // Now the store exists with the vendor key but no tree below it, and the answer stays the same
    // as with no file.
    RegistryStore(storePath).update([](RegistryHive& h) { return h.create("Software\\Quillon") != nullptr; });
    EXPECT_EQ(loaded->loadPersistent(tree), Result::keyNotOpened);
}

TEST_F(NativeFixture, StoresOneRegistryKeyPerKeyWithTypeAndValue)
{
    REGKeyHandle effects = 0;
    registry->createKey(rootKeyHandle, "Effects", REGType::folder, &effects);
    addKey<REGLongKey>(*registry, effects, "Count").setValue(1);
    ASSERT_EQ(registry->savePersistent(tree), Result::ok);

    const auto hive = storeContent();
    const auto* effectsKey = hive.find("Software\\Quillon\\QLPluginRegistry\\Effects");
    ASSERT_NE(effectsKey, nullptr);
    EXPECT_EQ(effectsKey->value("TYPE")->asDword(), 0x6665444Bu); // "KDef"
    // A folder key has no raw value, so the entry is absent, not empty.
    EXPECT_EQ(effectsKey->value("VALUE"), nullptr);
    const auto* count = effectsKey->subkey("Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->value("TYPE")->asDword(), 0x676E4C4Bu); // "KLng"
    // The long 1 is stored in four bytes, least significant first.
    EXPECT_EQ(count->value("VALUE")->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

TEST_F(NativeFixture, EveryKeyTypeReadsBack)
{
    fillEveryType(*registry);
    ASSERT_EQ(registry->savePersistent(tree), Result::ok);
    ASSERT_EQ(loaded->loadPersistent(tree), Result::ok);
    // The store lists keys in name order, as the system registry does.
    expectSameKeys(registry->root(), loaded->root());
    EXPECT_EQ(loaded->root().children().front()->getName(), "chunk");
}

TEST_F(NativeFixture, DeletingAKeyRemovesItAndEverythingBelowFromTheStore)
{
    REGKeyHandle effects = 0, resonaut = 0;
    registry->createKey(rootKeyHandle, "Effects", REGType::folder, &effects);
    registry->createKey(effects, "Resonaut", REGType::folder, &resonaut);
    addKey<REGBoolKey>(*registry, resonaut, "Public");
    addKey<REGBoolKey>(*registry, rootKeyHandle, "Kept");
    // The first save puts the keys into the store; without it the later check for their absence
    // would hold even if deletion did nothing.
    ASSERT_EQ(registry->savePersistent(tree), Result::ok);

    // Only the top folder is deleted; "Resonaut" and "Public" must go with it, while its sibling
    // "Kept" stays.
    ASSERT_EQ(registry->deleteKey(effects), Result::ok);
    ASSERT_EQ(registry->savePersistent(tree), Result::ok);
    const auto hive = storeContent();
    EXPECT_EQ(hive.find("Software\\Quillon\\QLPluginRegistry\\Effects"), nullptr);
    EXPECT_NE(hive.find("Software\\Quillon\\QLPluginRegistry\\Kept"), nullptr);
}

TEST_F(NativeFixture, OtherProgramsKeysSurviveASave)
{
    // Planted outside the vendor path before the save, which has to carry over the rest of the
    // hive.
    RegistryStore(storePath).update([](RegistryHive& h) { return h.create("Software\\Sonaro m\\x") != nullptr; });
    fillSupportMenuTree(*registry);
    ASSERT_EQ(registry->savePersistent(tree), Result::ok);
    EXPECT_NE(storeContent().find("Software\\Sonaro m\\x"), nullptr);
}

TEST_F(NativeFixture, ACorruptStoreIsAFormatError)
{
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the load opens it.
    std::ofstream(storePath) << "garbage";
    EXPECT_EQ(loaded->loadPersistent(tree), Result::registryFormat);

    RegistryStore(storePath).update([](RegistryHive& h) {
        // A proper number, but not the code of a key type.
        h.create("Software\\Quillon\\QLPluginRegistry\\Bad")->setValue(
            "TYPE", Platform::RegistryValue::fromDword(0x12345678));
        return true;
    });
    EXPECT_EQ(loaded->loadPersistent(tree), Result::registryFormat);

    RegistryStore(storePath).update([](RegistryHive& h) {
        auto* k = h.create("Software\\Quillon\\QLPluginRegistry\\Bad");
        // The type is now that of a long, so the fault lies in the value: setRaw gets two bytes
        // where a long needs four.
        k->setValue("TYPE", Platform::RegistryValue::fromDword(0x676E4C4B));
        k->setValue("VALUE", Platform::RegistryValue::fromBinary("\1\2", 2)); // not 4 bytes
        return true;
    });
    EXPECT_EQ(loaded->loadPersistent(tree), Result::registryFormat);
}

TEST_F(NativeFixture, AKeyNameTheStoreCannotHoldWritesNothing)
{
    fillSupportMenuTree(*registry);
    // The backslash separates levels in a registry path, so it cannot be part of one key's name.
    // The other keys could be stored, yet the save is all or nothing and not even the file may
    // appear.
    addKey<REGBoolKey>(*registry, rootKeyHandle, "a\\b");
    EXPECT_EQ(registry->savePersistent(tree), Result::valueNotStored);
    EXPECT_FALSE(fs::exists(storePath));
}

TEST_F(NativeFixture, LoadingNeedsAnInitialisedRegistry)
{
    // Made here because the fixture's registries are already initialised; the test must release it
    // itself.
    auto* fresh = QLRegistryNative::create(storePath);
    EXPECT_EQ(fresh->loadPersistent(tree), Result::registryNotInitialised);
    fresh->Release();
}
