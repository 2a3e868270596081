/*
 * Runs the store against real files in a temporary folder: first start, repeated updates, a
 * declined edit, a corrupt file and leftovers. Tests change the store through update and then
 * check it with a fresh read or by looking at the folder. The last test needs no files and checks
 * just the path chosen from the environment.
 */
#include "common/RegistryStore.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tessera::Platform;
namespace fs = std::filesystem;

namespace
{
class RegistryStoreTest : public testing::Test
{
protected:
    std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Must stay declared before folder, whose initialiser calls it; members are initialised in
    // order of declaration.
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};
} // namespace

// With the folders a/b still absent, read has to answer missing and not ioError, so that a first
// start can be told from a failure.
TEST_F(RegistryStoreTest, FirstReadFindsNothingAndAnUpdateCreatesTheFolders)
{
    RegistryStore store((folder / "a/b/HKEY_CURRENT_USER.reg").string());
    RegistryHive hive;
    EXPECT_EQ(store.read(hive), RegistryStore::Status::missing);
    EXPECT_EQ(store.update([](RegistryHive& h) {
                  h.create("Software\\Quillon")->setValue("n", RegistryValue::fromDword(5));
                  return true;
              }),
              RegistryStore::Status::ok);
    ASSERT_EQ(store.read(hive), RegistryStore::Status::ok);
    EXPECT_EQ(hive.find("Software\\Quillon")->value("n")->asDword(), 5u);
#if !defined(_WIN32) // Windows folders carry no permission bits
    EXPECT_EQ(fs::status(folder / "a").permissions() & fs::perms::all, fs::perms::owner_all);
#endif
}

// The second update must start from what the first one wrote, not from an empty tree.
TEST_F(RegistryStoreTest, UpdatesKeepWhatOthersWrote)
{
    RegistryStore store((folder / "store.reg").string());
    store.update([](RegistryHive& h) { return h.create("Software\\Other") != nullptr; });
    store.update([](RegistryHive& h) { return h.create("Software\\Quillon") != nullptr; });
    RegistryHive hive;
    ASSERT_EQ(store.read(hive), RegistryStore::Status::ok);
    EXPECT_NE(hive.find("Software\\Other"), nullptr);
    EXPECT_NE(hive.find("Software\\Quillon"), nullptr);
}

// X exists just in the tree handed to the edit. Declining is no error, so the status is still ok.
TEST_F(RegistryStoreTest, AnEditThatDeclinesWritesNothing)
{
    RegistryStore store((folder / "store.reg").string());
    EXPECT_EQ(store.update([](RegistryHive& h) {
                  h.create("X");
                  return false;
              }),
              RegistryStore::Status::ok);
    EXPECT_FALSE(fs::exists(folder / "store.reg"));
}

TEST_F(RegistryStoreTest, ACorruptStoreIsReportedAndKeptAsideOnTheNextUpdate)
{
    const auto path = folder / "store.reg";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store reads it.
    std::ofstream(path) << "\x01\x02 not a registry";
    RegistryStore store(path.string());
    RegistryHive hive;
    // Reading reports the corruption and leaves the file alone; the update below is what moves the
    // old bytes aside.
    EXPECT_EQ(store.read(hive), RegistryStore::Status::corrupt);
    EXPECT_EQ(store.update([](RegistryHive& h) { return h.create("Fresh") != nullptr; }),
              RegistryStore::Status::ok);
    EXPECT_EQ(slurp(folder / "store.reg.corrupt"), "\x01\x02 not a registry");
    ASSERT_EQ(store.read(hive), RegistryStore::Status::ok);
    EXPECT_NE(hive.find("Fresh"), nullptr);
}

TEST_F(RegistryStoreTest, NoTemporaryFileIsLeftBehind)
{
    RegistryStore store((folder / "store.reg").string());
    for (int i = 0; i < 3; ++i)
        store.update([](RegistryHive& h) { return h.create("K") != nullptr; });
    int files = 0;
    // The dot at the end of the prefix leaves out store.reg itself, and the lock file is expected
    // to stay. Anything else that begins this way counts as a leftover.
    for (const auto& e : fs::directory_iterator(folder))
        files += e.path().filename().string().starts_with("store.reg.") &&
                 e.path().extension() != ".lock";
    EXPECT_EQ(files, 0);
}

#if !defined(_WIN32) // on Windows the user's store is the system registry (its own tests)
TEST(RegistryStore, CurrentUserStoreLivesInTheConfigFolder)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied because setenv may invalidate the pointer from getenv. saved still
    // tells an unset variable from an empty one when it is put back.
    const std::string old = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(RegistryStore::forCurrentUser().path(), "/somewhere/config/regstore/HKEY_CURRENT_USER.reg");
    if (saved)
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
#endif
