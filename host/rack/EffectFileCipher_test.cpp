/*
 * Checks the effect file encryption against a second Blowfish implementation, which is itself
 * first checked against known vectors. The helpers build the expected plaintext by hand, zero byte
 * and padding included, so the tests can also encrypt deliberately malformed plaintext and see it
 * refused.
 */
#include "rack/EffectFileCipher.h"
#include "rack/EffectKey.h"
#include "rack/testing/ReferenceBlowfish.h"

#include <gtest/gtest.h>

using sonaro::EffectFileCipher;
using sonaro::EffectKey;
using sonaro::testing::ReferenceBlowfish;

namespace
{
// The key comes from the test's own setting, not from EffectKey::build(), so the two can be
// compared. The setting must be 24 hexadecimal digits, since the optional is dereferenced
// directly.
std::vector<std::uint8_t> buildKey()
{
    const auto key = EffectKey::fromHex(SONARO_TEST_EFFECT_KEY);
    return {key->begin(), key->end()};
}

/** text, its zero byte, then PKCS #5 padding to a multiple of 8. */
std::string paddedPlaintext(const std::string& text)
{
    std::string plain = text + '\0';
    // Each padding byte holds the padding's length. "1234567" and its zero byte already fill a
    // block, so 8 - 0 gives a whole further block of eight 8s.
    const char pad = char(8 - plain.size() % 8);
    return plain.append(std::size_t(pad), pad);
}

juce::MemoryBlock block(const std::string& bytes)
{
    return {bytes.data(), bytes.size()};
}

} // namespace

TEST(ReferenceBlowfish, MatchesPublishedTestVectors)
{
    // Eric Young's Blowfish vectors: key, plaintext -> ciphertext, as big-endian halves.
    struct Vector
    {
        std::vector<std::uint8_t> key;
        std::uint32_t left, right, cipherLeft, cipherRight;
    };
    const Vector vectors[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0x4EF99745, 0x6198DD78},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
        {{0x30, 0, 0, 0, 0, 0, 0, 0}, 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
    };
    for (const auto& v : vectors)
    {
        ReferenceBlowfish cipher(v.key);
        std::uint32_t left = v.left, right = v.right;
        cipher.encryptBlock(left, right);
        EXPECT_EQ(left, v.cipherLeft);
        EXPECT_EQ(right, v.cipherRight);
        // Decrypting the result in place must bring back the starting halves.
        cipher.decryptBlock(left, right);
        EXPECT_EQ(left, v.left);
        EXPECT_EQ(right, v.right);
    }
}

TEST(EffectKey, BuildKeyIsTheConfiguredOne)
{
    const auto key = EffectKey::build();
    EXPECT_EQ(std::vector<std::uint8_t>(key.begin(), key.end()), buildKey());
    // The first text is too short; the second has the right 24 characters, but two are not
    // hexadecimal digits.
    EXPECT_FALSE(EffectKey::fromHex("0011"));
    EXPECT_FALSE(EffectKey::fromHex("zz6F6E61726F2D6566783031"));
}

TEST(EffectFileCipher, EncryptsTextZeroByteAndPaddingInEightByteBlocks)
{
    const ReferenceBlowfish reference(buildKey());
    // Lengths that give every padding length from 1 to 8, and text beyond ASCII.
    for (const std::string text : {"", "<a/>", "<abc/>", "1234567", "12345678", "<效果 名=\"混响\"/>"})
    {
        const std::string expected = reference.encryptBlocks(paddedPlaintext(text));
        const auto encrypted = EffectFileCipher::encrypt(juce::String::fromUTF8(text.data(), int(text.size())));
        EXPECT_EQ(std::string(static_cast<const char*>(encrypted.getData()), encrypted.getSize()), expected)
            << "text: " << text;
        EXPECT_EQ(encrypted.getSize() % 8, 0u);
    }
}

TEST(EffectFileCipher, DecryptsUpToTheFirstZeroByte)
{
    const ReferenceBlowfish reference(buildKey());
    // The length 25 is given explicitly, since a plain literal would end at the embedded zero: 14
    // characters, the zero and 10 more.
    const std::string plain = paddedPlaintext(std::string("<FILTERGRAPH/>\0junk after", 25));
    const auto text = EffectFileCipher::decrypt(block(reference.encryptBlocks(plain)));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "<FILTERGRAPH/>");
}

TEST(EffectFileCipher, RefusesBadLengthsAndPadding)
{
    const ReferenceBlowfish reference(buildKey());
    const std::string good = reference.encryptBlocks(paddedPlaintext("<FILTERGRAPH/>"));
    std::string zeroPad = paddedPlaintext("<FILTERGRAPH/>");
    // The 14 characters and the zero byte leave one byte of padding, so changing the last byte
    // alone spoils it: 0 and 9 both lie outside 1 to 8.
    zeroPad.back() = 0;
    std::string nine = paddedPlaintext("<FILTERGRAPH/>");
    nine.back() = 9;
    const std::string cases[] = {
        "",
        good.substr(0, 7),
        good.substr(0, good.size() - 1),
        good + "x",
        reference.encryptBlocks(zeroPad),
        reference.encryptBlocks(nine),
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(EffectFileCipher::decrypt(block(bytes))) << bytes.size() << " bytes";

    // Adding 8 keeps the length a multiple of 8, so the size limit is the rule this block meets
    // first.
    juce::MemoryBlock huge(size_t(EffectFileCipher::maxFileBytes) + 8, true);
    EXPECT_FALSE(EffectFileCipher::decrypt(huge));
}
