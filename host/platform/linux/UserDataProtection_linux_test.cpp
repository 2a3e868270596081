/*
 * Checks sealing and opening against real key files in a temporary folder: the round trip, the
 * modes of the folder and key file, and the refusal of foreign keys, altered data and a key file
 * open to others. Each test has its own KeyFolders, whose destructor removes the keys.
 */
#include "platform/UserDataProtection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace
{
struct KeyFolders
{
    KeyFolders()
    {
        char pattern[] = "/tmp/sonaro-protect-XXXXXX";
        root = ::mkdtemp(pattern);
    }
    ~KeyFolders() { std::filesystem::remove_all(root); }
    std::string root;
};

// Gives the permission bits only; if stat fails, info stays zero and the mode is 0.
int modeOf(const std::string& path)
{
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// The zero at the end shows that the data is handled as bytes, not as a C string.
const std::vector<std::uint8_t> secret{'<', 's', 'e', 't', '/', '>', 0};
} // namespace

TEST(UserDataProtection, RoundTripsWithAKeyFileOnlyTheUserMayRead)
{
    KeyFolders folders;
    const sonaro::UserDataProtection protection(folders.root + "/config/sonaro-keys");
    const auto sealed = protection.protect(secret);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(protection.unprotect(*sealed), secret);
    EXPECT_EQ(modeOf(folders.root + "/config/sonaro-keys"), 0700);
    EXPECT_EQ(modeOf(folders.root + "/config/sonaro-keys/user-data.key"), 0600);
    // The plain text does not show, and two seals of the same data differ (random nonce).
    EXPECT_EQ(std::search(sealed->begin(), sealed->end(), secret.begin(), secret.end() - 1),
              sealed->end());
    EXPECT_NE(protection.protect(secret), sealed);
}

TEST(UserDataProtection, AnotherKeyOrAChangedSealIsRefused)
{
    KeyFolders folders;
    const sonaro::UserDataProtection mine(folders.root + "/a");
    const sonaro::UserDataProtection theirs(folders.root + "/b");
    const auto sealed = mine.protect(secret);
    // Sealing with theirs makes its key file; without it, the refusal below would only show a
    // missing key.
    ASSERT_TRUE(sealed && theirs.protect(secret));
    EXPECT_FALSE(theirs.unprotect(*sealed).has_value());

    // Byte 0 lies in the magic, byte 5 in the nonce (bytes 4 to 27) and the last one in the tag.
    for (std::size_t at : {std::size_t(0), std::size_t(5), sealed->size() - 1})
    {
        auto changed = *sealed;
        changed[at] ^= 1;
        EXPECT_FALSE(mine.unprotect(changed).has_value()) << at;
    }
    // 50 of 51 bytes still pass the size check, so the tag has to catch this.
    EXPECT_FALSE(mine.unprotect({sealed->begin(), sealed->end() - 1}).has_value());
    EXPECT_FALSE(mine.unprotect({}).has_value());
}

TEST(UserDataProtection, AKeyFileOthersCanReadIsNotUsed)
{
    KeyFolders folders;
    const sonaro::UserDataProtection protection(folders.root + "/k");
    const auto sealed = protection.protect(secret);
    ASSERT_TRUE(sealed.has_value());
    ::chmod((folders.root + "/k/user-data.key").c_str(), 0644);
    EXPECT_FALSE(protection.unprotect(*sealed).has_value());
    // The refused file is not replaced by a new key either: it still exists, so creating it fails
    // and reading it again gives none.
    EXPECT_FALSE(protection.protect(secret).has_value());
}
