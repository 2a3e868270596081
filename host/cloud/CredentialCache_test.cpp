/*
 * Exercises the cache on real files in a temporary folder that also holds the protection keys. The
 * tests cover the exact document text, reading by position, a round trip in the protected form,
 * the legacy form made here with the cipher, and what happens to an unreadable file when a new one
 * is written. Each test that needs files makes its own Folder, so no keys or files are shared
 * between tests.
 */
#include "cloud/CredentialCache.h"

#include "cloud/ServiceConfigCipher.h"

#include <gtest/gtest.h>

namespace
{
// A temporary folder for one test, removed with everything in it at the end. createTempFile only
// picks an unused name, so the constructor has to create the folder.
struct Folder
{
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
    CredentialCache cache(const juce::String& user = "me") const
    {
        // Each user name gets its own key folder, so cache("other") works with different keys from
        // cache(), while repeated calls for one user find the same keys again.
        return CredentialCache(
            sonaro::UserDataProtection(folder.getChildFile("keys-" + user).getFullPathName().toStdString()),
            CredentialCache::buildLegacyKey());
    }
    juce::File folder = juce::File::createTempFile("credentials");
};

juce::MemoryBlock bytesOf(const juce::String& text, bool zero)
{
    juce::MemoryBlock block(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // With zero set, the block has the layout that seal() encrypts: the document and one zero
    // byte.
    if (zero)
        block.append("", 1);
    return block;
}
} // namespace

TEST(CredentialCache, TheDocumentIsOneLineWithBase64ValuesInOrder)
{
    // Base64 of "a@b.c" is YUBiLmM=, of "p+/=" cCsvPQ==, of "密" 5a+G.
    EXPECT_EQ(CredentialCache::document("a@b.c", "p+/=", true),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><set><item username=\"YUBiLmM=\" "
              "password=\"cCsvPQ==\" autoLogin=\"1\" /></set>");
    // The character takes three bytes in UTF-8, which make exactly four Base64 characters with no
    // padding. An empty password stays an empty attribute.
    EXPECT_TRUE(CredentialCache::document(juce::String::fromUTF8("密"), "", false)
                    .endsWith("username=\"5a+G\" password=\"\" autoLogin=\"0\" /></set>"));
}

TEST(CredentialCache, AttributesAreReadByPositionNotByName)
{
    // The names are swapped: "cHc=" (pw) stands first and so must come out as the user name,
    // although its attribute is called password.
    const auto swapped = CredentialCache::parse(
        "<set><item password=\"cHc=\" username=\"dXNlcg==\" x=\"1\"/></set>");
    ASSERT_TRUE(swapped.has_value());
    EXPECT_EQ(swapped->userName, "pw");
    EXPECT_EQ(swapped->password, "user");
    EXPECT_EQ(swapped->autoLogin, "1");

    // One document covers both cases of empty text: the first attribute is not Base64, and the
    // second and third are missing. The child's name does not matter either.
    const auto bad = CredentialCache::parse("<set><other a=\"***\"/></set>");
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->userName, "");
    EXPECT_EQ(bad->password, "");
    EXPECT_EQ(bad->autoLogin, "");

    // In order: no text, a root without a child, a wrong root name, and XML that breaks off.
    for (const char* text : {"", "<set/>", "<sets><item a=\"1\"/></sets>", "<set><item"})
        EXPECT_FALSE(CredentialCache::parse(text).has_value()) << text;
}

TEST(CredentialCache, WritesTheProtectedFormAndReadsItBack)
{
    Folder f;
    const auto file = f.folder.getChildFile("sound_cache.data");
    file.replaceWithText("old");
    ASSERT_TRUE(f.cache().write(file, "a@b.c", "secret", true));
    juce::MemoryBlock stored;
    file.loadFileAsData(stored);
    // Finding the Base64 of the user name in the file would mean the document was stored
    // unencrypted.
    EXPECT_EQ(stored.toString().indexOf("YUBiLmM="), -1);

    const auto read = f.cache().read(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->userName, "a@b.c");
    EXPECT_EQ(read->password, "secret");
    EXPECT_EQ(read->autoLogin, "1");
    // Another user's key opens neither form.
    EXPECT_FALSE(f.cache("other").read(file).has_value());
}

TEST(CredentialCache, ReadsTheLegacyBlowfishFormWithTheBuildKey)
{
    Folder f;
    const auto file = f.folder.getChildFile("sound_cache.data");
    // The test's own setting must hold the same key as the build's, since cache() decrypts with
    // buildLegacyKey().
    const auto key = sonaro::ConfigurationKey::fromHex(SONARO_TEST_CREDENTIAL_KEY).value();
    const auto legacy = sonaro::ServiceConfigCipher::encrypt(
        bytesOf(CredentialCache::document("old@b.c", "pw", true), true), key);
    ASSERT_TRUE(file.replaceWithData(legacy.getData(), legacy.getSize()));

    const auto read = f.cache().read(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->userName, "old@b.c");
    EXPECT_EQ(read->password, "pw");

    // Truncated, wrong key or plain text: nothing.
    for (const auto& stored :
         {juce::MemoryBlock(legacy.getData(), legacy.getSize() - 8),
          sonaro::ServiceConfigCipher::encrypt(bytesOf(CredentialCache::document("x", "y", true), true),
                                               sonaro::ConfigurationKey::fromHex("000000000000000000000000").value()),
          bytesOf(CredentialCache::document("x", "y", true), false), juce::MemoryBlock()})
    {
        // Cutting 8 bytes takes off one whole Blowfish block, so the length alone does not give
        // the damage away. The last block in the list is empty and leaves an empty file.
        file.replaceWithData(stored.getData(), stored.getSize());
        EXPECT_FALSE(f.cache().read(file).has_value());
    }
    EXPECT_FALSE(f.cache().read(f.folder.getChildFile("missing")).has_value());
}

TEST(CredentialCache, AnUnreadableCacheKeepsItsBytesBesideTheNewOne)
{
    const Folder f;
    const juce::File file = f.folder.getChildFile("sound_cache.data");
    const juce::MemoryBlock damaged = bytesOf("not a cache of ours", false);
    ASSERT_TRUE(file.replaceWithData(damaged.getData(), damaged.getSize()));

    ASSERT_TRUE(f.cache().write(file, "a@b.c", "pw", true));

    // Reading back first shows that setting the old file aside did not get in the way of the new
    // one.
    const auto again = f.cache().read(file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->userName, "a@b.c");
    const auto copies = f.folder.findChildFiles(juce::File::findFiles, false, "sound_cache.data.damaged-*");
    ASSERT_EQ(copies.size(), 1);
    juce::MemoryBlock kept;
    ASSERT_TRUE(copies[0].loadFileAsData(kept));
    EXPECT_EQ(kept, damaged);

    // A cache that reads is simply replaced.
    ASSERT_TRUE(f.cache().write(file, "x@y.z", "pw2", false));
    // Still one copy, the one from the first write: the second write found a cache it could read.
    EXPECT_EQ(f.folder.findChildFiles(juce::File::findFiles, false, "sound_cache.data.damaged-*").size(), 1);
}
