/*
 * Runs one set of behaviour tests on both the file-backed registry and the in-memory fake, so that
 * code tested with the fake can expect the same answers from the file. The boolean test parameter
 * picks the backend, and the tests then work only through the Registry interface. Two further
 * tests concern the file alone: that another reader of the store sees what was written, and what
 * happens when its content is unreadable.
 */
#include "platform/Registry.h"

#include "common/RegistryStore.h"
#include "common/TemporaryFolder.h"
#include "platform/fakes/MemoryRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using sonaro::MemoryRegistry;
using sonaro::Registry;

namespace
{
/** Every behaviour runs on the file backend and on the fake alike. */
class RegistryTest : public testing::TestWithParam<bool>
{
protected:
    // The file path has a subfolder that is not made here, and no file exists yet, so each file
    // test starts with a store that is still to be created.
    void SetUp() override
    {
        if (GetParam())
            registry = Registry::atPath(folder / "regstore/HKEY_CURRENT_USER.reg");
        else
            registry = std::make_unique<MemoryRegistry>();
    }

    // Declared before the registry so that it is destroyed after it; the store's folder outlasts
    // the object using it.
    Tessera::Platform::TemporaryFolder folder;
    std::unique_ptr<Registry> registry;
};

// The suffix File or Memory in a test's name tells which backend failed.
INSTANTIATE_TEST_SUITE_P(Backends, RegistryTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

constexpr auto view32 = Registry::View::registry32;
constexpr auto view64 = Registry::View::registry64;
} // namespace

TEST_P(RegistryTest, SettingAValueCreatesItsKeysAndBothViewsSeeIt)
{
    EXPECT_FALSE(registry->keyExists("Control Panel\\Desktop"));
    // Written through the 64-bit view and read back through the 32-bit one, with other letter
    // case, so a backend that kept the views or spellings apart would fail.
    ASSERT_TRUE(registry->setDword("Control Panel\\Desktop", "LowLevelHooksTimeout", 5000, view64));
    EXPECT_TRUE(registry->keyExists("control panel\\DESKTOP", view32));
    EXPECT_EQ(registry->getDword("Control Panel\\Desktop", "lowlevelhookstimeout", view32), 5000u);
    EXPECT_EQ(
        registry->getDword("HKEY_CURRENT_USER\\Control Panel\\Desktop", "LowLevelHooksTimeout"),
        5000u);
}

TEST_P(RegistryTest, ValuesKeepTheirTypes)
{
    // Holds a zero byte and bytes above 0x7F, which would be lost or altered if the data were
    // handled as text.
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 0x80};
    // All 32 bits are set, so a detour through a signed or narrower number would show.
    ASSERT_TRUE(registry->setDword("Software\\Sonaro m", "d", 0xFFFFFFFFu));
    ASSERT_TRUE(registry->setString("Software\\Sonaro m", "s", "声卡 1"));
    ASSERT_TRUE(registry->setBinary("Software\\Sonaro m", "b", bytes));

    EXPECT_EQ(registry->getDword("Software\\Sonaro m", "d"), 0xFFFFFFFFu);
    EXPECT_EQ(registry->getString("Software\\Sonaro m", "s"), "声卡 1");
    EXPECT_EQ(registry->getBinary("Software\\Sonaro m", "b"), bytes);
    EXPECT_EQ(registry->getDword("Software\\Sonaro m", "s"), std::nullopt) << "another type";
    EXPECT_EQ(registry->getString("Software\\Sonaro m", "b"), std::nullopt);
    EXPECT_EQ(registry->getBinary("Software\\Sonaro m", "missing"), std::nullopt);
    EXPECT_EQ(registry->getDword("Software\\Nothing", "d"), std::nullopt);
}

TEST_P(RegistryTest, DeletingValuesAndKeyTrees)
{
    ASSERT_TRUE(registry->setDword("Software\\Sonaro m\\1A2B3C4D", "bufferSize", 512));
    ASSERT_TRUE(registry->setDword("Software\\Sonaro m", "count", 1));
    ASSERT_TRUE(registry->setDword("Software\\Other", "keep", 2));

    EXPECT_TRUE(registry->deleteValue("Software\\Sonaro m", "COUNT"));
    // The second deletion fails because the first, spelled COUNT, already removed the value. The
    // key must outlive its last value, since it still has a subkey.
    EXPECT_FALSE(registry->deleteValue("Software\\Sonaro m", "count"));
    EXPECT_TRUE(registry->keyExists("Software\\Sonaro m"));

    EXPECT_TRUE(registry->deleteKeyTree("Software\\Sonaro m", view64));
    EXPECT_FALSE(registry->keyExists("Software\\Sonaro m\\1A2B3C4D"));
    EXPECT_FALSE(registry->keyExists("Software\\Sonaro m"));
    EXPECT_FALSE(registry->deleteKeyTree("Software\\Sonaro m", view32)) << "already gone";
    // A sibling under the same parent shows that deleting the tree stops at the named key.
    EXPECT_EQ(registry->getDword("Software\\Other", "keep"), 2u);
    EXPECT_FALSE(registry->deleteKeyTree(""));
}

TEST_P(RegistryTest, InvalidNamesAreRefused)
{
    // The doubled backslash leaves an empty key name in the middle of the path.
    EXPECT_FALSE(registry->setDword("Software\\\\Twice", "v", 1));
    EXPECT_FALSE(registry->setDword("Software\\Sonaro m", "", 1));
    EXPECT_FALSE(registry->setDword("Software\\Sonaro m", "line\nbreak", 1));
    EXPECT_FALSE(registry->createKey("Software\\bad\x01name"));
    // The two refused value names above were aimed at this key. It must not exist, because the
    // name is checked before any key is created.
    EXPECT_FALSE(registry->keyExists("Software\\Sonaro m"));
}

TEST(FileRegistry, IsTheSameStoreThePluginReads)
{
    Tessera::Platform::TemporaryFolder folder;
    const std::string path = folder / "HKEY_CURRENT_USER.reg";
    // The registry object is gone at the end of this statement, so the value must already be in
    // the file when the separate store reads it below.
    ASSERT_TRUE(Registry::atPath(path)->setDword("Software\\Sonaro m", "n", 7));

    Tessera::Platform::RegistryHive hive;
    ASSERT_EQ(Tessera::Platform::RegistryStore(path).read(hive),
              Tessera::Platform::RegistryStore::Status::ok);
    const auto* key = hive.find("Software\\Sonaro m");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->value("n"), nullptr);
    EXPECT_EQ(key->value("n")->asDword(), 7u);
}

TEST(FileRegistry, CorruptStoreReadsAsMissingValuesAndIsReplacedOnWrite)
{
    Tessera::Platform::TemporaryFolder folder;
    const std::string path = folder / "HKEY_CURRENT_USER.reg";
    // The temporary stream closes at the end of the statement, which puts the bytes in the file
    // before the registry reads it.
    std::ofstream(path, std::ios::binary) << "\x01\x02 not a registry export";
    auto registry = Registry::atPath(path);
    EXPECT_EQ(registry->getDword("Software", "n"), std::nullopt);
    // A write succeeds although the old content could not be read, so a damaged store does not
    // block later settings; the last check reads the new value back.
    EXPECT_TRUE(registry->setDword("Software", "n", 3));
    EXPECT_EQ(registry->getDword("Software", "n"), 3u);
}
