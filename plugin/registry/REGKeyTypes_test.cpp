/*
 * Pins down the stored forms of each key type, since data written in one form has to read back the
 * same way. Three helpers fetch a key's text, stream bytes and raw bytes, and the tests compare
 * these with literal values. Numbers are big-endian in the stream and little-endian in the raw
 * form, with the boolean as the exception. The last test checks that the constructor table makes
 * each type by its code.
 */
#include "registry/REGBoolKey.h"
#include "registry/REGByteKey.h"
#include "registry/REGChunkKey.h"
#include "registry/REGClassIDKey.h"
#include "registry/REGDefaultKey.h"
#include "registry/REGFloatKey.h"
#include "registry/REGInt32Key.h"
#include "registry/REGKeyConstructorTable.h"
#include "registry/REGLongKey.h"
#include "registry/REGStringKey.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessera;
using Bytes = std::vector<std::uint8_t>;

namespace
{
std::string textOf(const REGKeyBase& key)
{
    std::string text;
    EXPECT_EQ(key.toText(text), Result::ok);
    return text;
}

// Writes into an empty memory stream, so the result is exactly what the key itself wrote, with no
// type or name around it.
Bytes streamFormOf(const REGKeyBase& key)
{
    CommonMemStreamWrapper s;
    key.writeToStream(s);
    return s.bytes();
}

Bytes rawOf(const REGKeyBase& key)
{
    Bytes raw;
    EXPECT_EQ(key.getRaw(raw), Result::ok);
    return raw;
}
} // namespace

TEST(REGByteKey, TextTakesTheByteAsASignedValue)
{
    const struct
    {
        std::uint8_t value;
        const char* text;
    } cases[] = {{0x00, "00"}, {0x05, "05"}, {0x7F, "7f"}, {0x80, "ffffff80"}, {0xFF, "ffffffff"}};
    for (const auto& c : cases)
    {
        REGByteKey key;
        key.setValue(c.value);
        EXPECT_EQ(textOf(key), c.text);
        REGByteKey back;
        // Reads the text back as well: "ffffff80" scans as 0xFFFFFF80, and its low byte is 0x80
        // again.
        ASSERT_EQ(back.fromText(c.text), Result::ok);
        EXPECT_EQ(back.getValue(), c.value) << c.text;
    }
    REGByteKey key;
    EXPECT_EQ(key.fromText("zz"), Result::registryFormat);
    EXPECT_EQ(key.fromText("0x1ab"), Result::ok); // low 8 bits kept
    EXPECT_EQ(key.getValue(), 0xAB);
}

TEST(REGBoolKey, OnlyLowerCaseWordsAreRead)
{
    REGBoolKey key;
    // The whole text must match, so even a trailing blank is refused.
    for (const char* bad : {"TRUE", "True", "1", "", "true "})
        EXPECT_EQ(key.fromText(bad), Result::registryFormat) << bad;
    ASSERT_EQ(key.fromText("true"), Result::ok);
    EXPECT_TRUE(key.getValue());
    EXPECT_EQ(textOf(key), "true");
    ASSERT_EQ(key.fromText("false"), Result::ok);
    EXPECT_EQ(textOf(key), "false");
}

TEST(REGBoolKey, StreamFormIsLittleEndianAndAnyNonZeroIsTrue)
{
    REGBoolKey key;
    key.setValue(true);
    EXPECT_EQ(streamFormOf(key), (Bytes{1, 0, 0, 0}));
    const std::uint8_t bigEndianOne[4] = {0, 0, 0, 1};
    CommonMemStreamWrapper s(bigEndianOne, 4);
    // The key still holds true from above; clearing it first makes sure that the true below comes
    // from the stream.
    key.setValue(false);
    key.readFromStream(s);
    EXPECT_TRUE(key.getValue());
}

TEST(REGKeyTypes, NumbersHaveTheirTextForms)
{
    REGLongKey l;
    l.setValue(-42);
    EXPECT_EQ(textOf(l), "-42");
    // Leading blanks are skipped before the number.
    EXPECT_EQ(l.fromText("  17"), Result::ok);
    EXPECT_EQ(l.getValue(), 17);
    EXPECT_EQ(l.fromText("x"), Result::registryFormat);

    REGInt32Key i;
    i.setValue(0xAB);
    EXPECT_EQ(textOf(i), "000000ab");
    i.setValue(0xDEADBEEF);
    EXPECT_EQ(textOf(i), "deadbeef");
    // Reading takes upper-case digits and fewer than eight of them, although writing gives eight
    // in lower case.
    EXPECT_EQ(i.fromText("1F"), Result::ok);
    EXPECT_EQ(i.getValue(), 0x1Fu);

    REGFloatKey f;
    f.setValue(1.5f);
    EXPECT_EQ(textOf(f), "1.500000");
    f.setValue(-0.25f);
    EXPECT_EQ(textOf(f), "-0.250000");
    EXPECT_EQ(f.fromText("2.75"), Result::ok);
    EXPECT_EQ(f.getValue(), 2.75f);
    // Too large for a float, yet accepted: the value becomes infinity rather than an error.
    EXPECT_EQ(f.fromText("1e40"), Result::ok);
    EXPECT_TRUE(std::isinf(f.getValue()));
    // A point without any digit is not a number.
    EXPECT_EQ(f.fromText("."), Result::registryFormat);
}

TEST(REGKeyTypes, StreamFormsAreBigEndian)
{
    REGLongKey l;
    l.setValue(1);
    EXPECT_EQ(streamFormOf(l), (Bytes{0, 0, 0, 1}));
    REGFloatKey f;
    f.setValue(1.0f);
    EXPECT_EQ(streamFormOf(f), (Bytes{0x3F, 0x80, 0, 0}));
    REGStringKey s;
    s.setValue("ab");
    // A string is stored as its 32-bit length and then its characters, without a terminator.
    EXPECT_EQ(streamFormOf(s), (Bytes{0, 0, 0, 2, 'a', 'b'}));
    REGChunkKey c;
    c.setValue({9});
    EXPECT_EQ(streamFormOf(c), (Bytes{0, 0, 0, 1, 9}));
    REGClassIDKey id;
    id.setValue({0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}});
    EXPECT_EQ(streamFormOf(id), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // A folder writes no bytes at all, not even a zero length.
    EXPECT_TRUE(streamFormOf(REGDefaultKey()).empty());
}

TEST(REGKeyTypes, RawFormsAreLittleEndianMemoryImages)
{
    REGLongKey l;
    l.setValue(1);
    EXPECT_EQ(rawOf(l), (Bytes{1, 0, 0, 0}));
    REGClassIDKey id;
    id.setValue({0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}});
    // Only the three numbers are reversed, each within its own width (4, 2 and 2 bytes); the last
    // eight bytes keep their order.
    EXPECT_EQ(rawOf(id), (Bytes{4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16}));

    const std::uint8_t three[3] = {1, 2, 3};
    // A number takes exactly its own size or nothing. Three bytes are refused, while size 0 sets
    // the value to zero and allows a null pointer.
    EXPECT_EQ(l.setRaw(three, 3), Result::valueNotStored);
    EXPECT_EQ(l.setRaw(nullptr, 0), Result::ok);
    EXPECT_EQ(l.getValue(), 0);

    REGDefaultKey folder;
    Bytes raw;
    EXPECT_EQ(folder.setRaw(three, 3), Result::keyHasNoValue);
    EXPECT_EQ(folder.getRaw(raw), Result::keyHasNoValue);

    REGStringKey s;
    ASSERT_EQ(s.setRaw("hello", 5), Result::ok);
    EXPECT_EQ(s.getValue(), "hello");
    EXPECT_EQ(rawOf(s), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST(REGChunkKey, TextIsTheCountThenEachByteInHex)
{
    REGChunkKey c;
    c.setValue({1, 0xAB, 0});
    EXPECT_EQ(textOf(c), "03 01 ab 00 ");
    REGChunkKey back;
    // Tabs and repeated blanks separate numbers as well as a single blank does.
    ASSERT_EQ(back.fromText("03\t01 ab  00"), Result::ok);
    EXPECT_EQ(back.getValue(), (Bytes{1, 0xAB, 0}));
    EXPECT_EQ(back.fromText("02 0a"), Result::registryFormat); // a byte is missing
    EXPECT_EQ(back.fromText(""), Result::registryFormat);
    // The count is the largest 32-bit number, but reading stops at the second byte, which is
    // missing.
    EXPECT_EQ(back.fromText("ffffffff 01"), Result::registryFormat);
}

TEST(REGChunkKey, TextLongerThan1020CharactersIsRefused)
{
    // n bytes take len(hex(n)) + 1 + 3n characters: 338 bytes need 1018, 339 need 1021.
    for (const auto& [size, fits] : {std::pair{338, true}, std::pair{339, false}, std::pair{600, false}})
    {
        REGChunkKey c;
        // 600 bytes are refused by the size check before any text is built; 339 pass it and are
        // refused by the length of the finished text.
        c.setValue(Bytes(std::size_t(size), 0x5A));
        std::string text;
        EXPECT_EQ(c.toText(text), fits ? Result::ok : Result::valueNotStored) << size;
        if (fits)
        {
            EXPECT_EQ(text.size(), 1018u);
        }
    }
}

TEST(REGClassIDKey, TextHasTheFixedLayout)
{
    REGClassIDKey id;
    id.setValue({0x0A0B0C0D, 0xBEEF, 0x0012, {0xFE, 1, 2, 3, 4, 5, 6, 0x7F}});
    EXPECT_EQ(textOf(id), "0A0B0C0D-BEEF-0012-FE01-02030405067F");
    REGClassIDKey back;
    ASSERT_EQ(back.fromText("0a0b0c0d-beef-0012-fe01-02030405067f"), Result::ok);
    EXPECT_EQ(back.getValue(), id.getValue());
    // One digit short, 35 characters, so it fails on length; the next text has the full length but
    // ends in characters that are not hex digits.
    EXPECT_EQ(back.fromText("0A0B0C0D-BEEF-0012-FE01-02030405067"), Result::registryFormat);
    EXPECT_EQ(back.fromText("0A0B0C0D-BEEF-0012-FE01-0203040506XY"), Result::registryFormat);
}

TEST(REGKeyConstructorTable, MakesEveryTypeByItsCode)
{
    REGKeyConstructorTable table;
    table.registerStandardTypes();
    for (const char* code : {"KDef", "KBoo", "KByt", "KLng", "KI32", "KFlt", "KStr", "KCnk", "CLID", "KStm", "KFSp"})
    {
        // The fifth element takes the place of the terminator that a literal such as "KDef"
        // carries.
        const auto type = fourCC({code[0], code[1], code[2], code[3], 0});
        const auto key = table.create(type);
        ASSERT_NE(key, nullptr) << code;
        EXPECT_EQ(key->getTypeInfo(), type) << code;
    }
    // The mark of a deleted key has no constructor, so the table cannot make a key that is already
    // deleted.
    EXPECT_EQ(table.create(fourCC("NULL")), nullptr);
    EXPECT_EQ(table.create(fourCC("KXyz")), nullptr);
}
