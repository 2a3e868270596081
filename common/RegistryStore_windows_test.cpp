/*
 * Runs the store against the real registry of the current user and checks it from the outside.
 * Each test edits a RegistryHive inside an update() callback, then looks at the result with
 * readValue and keyExists, which call Win32 directly, so a mistake shared by the store's own
 * reading and writing would still show. The process id in the tree's name keeps test processes
 * running at the same time apart.
 */
#include "common/RegistryStore.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace Tessera::Platform;

namespace
{
/** A tree of its own under the vendor key, named for this process, removed at the end. */
class SystemRegistryStoreTest : public ::testing::Test
{
protected:
    // Google Test calls this after a failed ASSERT as well, so a test that stops halfway still
    // loses its tree. The results are ignored because the tree may not be there.
    void TearDown() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, wideTree.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, wideTree.c_str());
    }

    /** A value as the system registry holds it, read with the system's own calls. */
    static bool readValue(const std::wstring& key, const wchar_t* name, DWORD& type,
                          std::string& data)
    {
        // A value of more than 256 bytes makes the call fail, so readValue reports it just like a
        // missing one.
        BYTE bytes[256];
        DWORD size = sizeof bytes;
        // Accepting any type leaves the type check to the tests, and RRF_NOEXPAND returns
        // expandable strings as they are stored.
        if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                           bytes, &size) != ERROR_SUCCESS)
            return false;
        // Copied by size, so zero bytes inside the data survive; for strings the size includes the
        // terminator.
        data.assign(reinterpret_cast<const char*>(bytes), size);
        return true;
    }

    // Any failure to open counts as absent, a refusal of access included.
    static bool keyExists(const std::wstring& key)
    {
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(opened);
        return true;
    }

    // The same path twice: UTF-8 for the store, wide for the system calls. The two must stay
    // equal, or the checks and the clean-up would look at another key.
    const std::string tree = "Software\\Quillon\\StoreTest" + std::to_string(::GetCurrentProcessId());
    const std::wstring wideTree = L"Software\\Quillon\\StoreTest" + std::to_wstring(::GetCurrentProcessId());
};
} // namespace

TEST_F(SystemRegistryStoreTest, UpdatesLandInTheSystemRegistryWithTheirTypes)
{
    auto store = RegistryStore::forCurrentUser();
    ASSERT_EQ(store.update([&](RegistryHive& hive) {
        auto* key = hive.create(tree + "\\Effects");
        key->setValue("TYPE", RegistryValue::fromDword(0x676E4C4B));
        const unsigned char raw[] = {1, 2, 0, 255};
        // The zero in the middle shows that the length is used and that the data is not cut as a C
        // string would be.
        key->setValue("VALUE", RegistryValue::fromBinary(raw, sizeof raw));
        key->setValue("Name", RegistryValue::fromString("r\xC3\xA9sonance"));
        return true;
    }),
              RegistryStore::Status::ok);

    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(readValue(wideTree + L"\\Effects", L"TYPE", type, data));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // The lowest byte comes first: 0x676E4C4B is stored as 4B 4C 6E 67.
    EXPECT_EQ(data, std::string("\x4B\x4C\x6E\x67", 4)); // "KLng", little-endian
    ASSERT_TRUE(readValue(wideTree + L"\\Effects", L"VALUE", type, data));
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(data, std::string("\x01\x02\x00\xFF", 4));
    ASSERT_TRUE(readValue(wideTree + L"\\Effects", L"Name", type, data));
    EXPECT_EQ(type, DWORD(REG_SZ));
    // The two UTF-8 bytes C3 A9 become one UTF-16 unit, so there are nine units and a terminator:
    // 10 * 2 = 20 bytes.
    EXPECT_EQ(data, std::string(reinterpret_cast<const char*>(L"r\u00E9sonance"), 20));

    // The way back, into a fresh hive, so nothing left from the update can answer for the
    // registry.
    RegistryHive read;
    ASSERT_EQ(store.read(read), RegistryStore::Status::ok);
    const auto* key = read.find(tree + "\\Effects");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value("TYPE")->asDword(), 0x676E4C4Bu);
    EXPECT_EQ(*key->value("Name"), RegistryValue::fromString("r\xC3\xA9sonance"));
}

TEST_F(SystemRegistryStoreTest, RemovedKeysAndValuesLeaveTheSystemRegistry)
{
    auto store = RegistryStore::forCurrentUser();
    store.update([&](RegistryHive& hive) {
        hive.create(tree + "\\Gone\\Below")->setValue("x", RegistryValue::fromDword(1));
        hive.create(tree + "\\Kept")->setValue("y", RegistryValue::fromDword(2));
        hive.find(tree + "\\Kept")->setValue("z", RegistryValue::fromDword(3));
        return true;
    });
    // Without this check, the absence tested at the end could just mean that the key was never
    // written.
    ASSERT_TRUE(keyExists(wideTree + L"\\Gone\\Below"));
    ASSERT_EQ(store.update([&](RegistryHive& hive) {
        // Gone still holds Below, and RegDeleteKeyW refuses a key with subkeys, so the removal has
        // to reach the whole branch.
        hive.remove(tree + "\\Gone");
        hive.find(tree + "\\Kept")->removeValue("z");
        return true;
    }),
              RegistryStore::Status::ok);
    EXPECT_FALSE(keyExists(wideTree + L"\\Gone"));
    DWORD type = 0;
    std::string data;
    // Removing z must leave its neighbour y in place.
    EXPECT_TRUE(readValue(wideTree + L"\\Kept", L"y", type, data));
    EXPECT_FALSE(readValue(wideTree + L"\\Kept", L"z", type, data));
}

TEST_F(SystemRegistryStoreTest, KeysOutsideTheProgramsOwnAreNeitherReadNorWritten)
{
    // Made with the system's own call, so the key exists without the store's help.
    HKEY other = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\OtherVendorStoreTest", 0, nullptr, 0,
                                KEY_WRITE, nullptr, &other, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(other);
    auto store = RegistryStore::forCurrentUser();
    RegistryHive hive;
    store.read(hive);
    EXPECT_EQ(hive.find("Software\\OtherVendorStoreTest"), nullptr);
    // One update mixes a key of the test's tree with a foreign one; the hive takes both paths, but
    // the foreign one must not reach the registry.
    store.update([&](RegistryHive& h) {
        h.create(tree + "\\K");
        h.create("Software\\NotOurs\\K");
        return true;
    });
    EXPECT_FALSE(keyExists(L"Software\\NotOurs"));
    // The hive never held this key, and that must not be taken as a wish to delete it.
    EXPECT_TRUE(keyExists(L"Software\\OtherVendorStoreTest"));
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OtherVendorStoreTest");
}
