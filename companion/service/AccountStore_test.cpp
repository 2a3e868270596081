/*
 * Tests the account store through its public calls: passwords and duplicate accounts, what reaches
 * the disk, and the life of a session. Two tests use a private in-memory database, and the one
 * about stored hashes uses a temporary file so that its raw bytes can be searched.
 */
#include "service/AccountStore.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <thread>


TEST(AccountStore, APasswordIsCheckedAgainstItsHashAndAnAccountIsMadeOnce)
{
    AccountStore store;
    ASSERT_TRUE(store.open(":memory:", std::chrono::seconds(3600)));
    EXPECT_TRUE(store.createAccount("a@b.c", "secret"));
    EXPECT_FALSE(store.createAccount("a@b.c", "other"));
    EXPECT_FALSE(store.createAccount("", "x"));
    EXPECT_FALSE(store.createAccount("x@y.z", ""));

    EXPECT_TRUE(store.checkPassword("a@b.c", "secret"));
    EXPECT_FALSE(store.checkPassword("a@b.c", "other"));
    EXPECT_FALSE(store.checkPassword("nobody@b.c", "secret"));
    // Quotes and SQL in the address are only text.
    EXPECT_FALSE(store.checkPassword("' OR '1'='1", "secret"));
    // The address must work as a plain key, and the account made earlier must still be there
    // afterwards, which shows that the table survived.
    EXPECT_TRUE(store.createAccount("o'neil\"; DROP TABLE accounts;--", "pw"));
    EXPECT_TRUE(store.checkPassword("o'neil\"; DROP TABLE accounts;--", "pw"));
    EXPECT_TRUE(store.checkPassword("a@b.c", "secret"));

    EXPECT_TRUE(store.changePassword("a@b.c", "secret", "new"));
    // The old password stops working as soon as the change is made.
    EXPECT_FALSE(store.changePassword("a@b.c", "secret", "newer"));
    EXPECT_TRUE(store.checkPassword("a@b.c", "new"));
    EXPECT_FALSE(store.checkPassword("a@b.c", "secret"));
}

TEST(AccountStore, PasswordsAreStoredOnlyAsHashes)
{
    const auto file = juce::File::createTempFile(".db");
    {
        // The inner scope closes the database before its file is read.
        AccountStore store;
        ASSERT_TRUE(store.open(file.getFullPathName().toStdString(), std::chrono::seconds(60)));
        ASSERT_TRUE(store.createAccount("a@b.c", "plain-secret-text"));
    }
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    const std::string stored(static_cast<const char*>(bytes.getData()), bytes.getSize());
    EXPECT_EQ(stored.find("plain-secret-text"), std::string::npos);
    // This prefix of libsodium's hash strings shows that the hash did reach the file, so the
    // search for the plain text above looked at real data.
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
    file.deleteFile();
}

TEST(AccountStore, SessionsAre32HexCharactersAndEndOnLogoutOrExpiry)
{
    AccountStore store;
    ASSERT_TRUE(store.open(":memory:", std::chrono::seconds(1)));
    ASSERT_TRUE(store.createAccount("a@b.c", "pw"));
    EXPECT_FALSE(store.startSession("nobody@b.c").has_value());

    const auto first = store.startSession("a@b.c");
    const auto second = store.startSession("a@b.c");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_TRUE(juce::String(*first).containsOnly("0123456789abcdef"));
    EXPECT_EQ(store.sessionAccount(*first).value_or(""), "a@b.c");

    store.endSession(*first);
    EXPECT_FALSE(store.sessionAccount(*first).has_value());
    // This use also moves the second session's end to one second from now.
    EXPECT_TRUE(store.sessionAccount(*second).has_value());

    // If that use fell at 10.9 s, the end is second 11; after the sleep the clock reads 13, so the
    // session is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_FALSE(store.sessionAccount(*second).has_value());
    EXPECT_FALSE(store.sessionAccount("").has_value());
}
