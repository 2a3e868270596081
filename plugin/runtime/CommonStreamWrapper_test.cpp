/*
 * Checks the typed stream access against an in-memory stream: the exact byte layout, the round
 * trip of values, and the codes thrown for short data, oversized blocks and a null stream. Tests
 * that read back their own output rewind with setPosition(0) first, because reading and writing
 * share one position.
 */
#include "runtime/CommonStreamWrapper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessera;
using Bytes = std::vector<std::uint8_t>;

TEST(CommonStreamWrapper, WritesNumbersMostSignificantByteFirst)
{
    CommonMemStreamWrapper s;
    s.writeInt32(1);
    s.writeFloat(1.0f);
    s.writeInt32(-2);
    s.writeUInt32(fourCC("TSFC"));
    s.writeByte(0xAB);
    EXPECT_EQ(s.bytes(), (Bytes{0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 'T', 'S', 'F',
                                'C', 0xAB}));
}

TEST(CommonStreamWrapper, ReadsBackWhatItWrote)
{
    CommonMemStreamWrapper s;
    s.writeInt32(-123456);
    // -0.15625 is -5/32, which a float holds exactly, so the comparison below needs no tolerance.
    s.writeFloat(-0.15625f);
    s.writeUInt16(0xBEEF);
    s.writeFloat(std::nanf(""));
    s.setPosition(0);
    EXPECT_EQ(s.readInt32(), -123456);
    EXPECT_EQ(s.readFloat(), -0.15625f);
    EXPECT_EQ(s.readUInt16(), 0xBEEF);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(s.readFloat()));
    EXPECT_THROW(s.readByte(), CommonResult);
}

TEST(CommonStreamWrapper, ReadFailureCarriesTheEndOfStreamCode)
{
    const std::uint8_t three[3] = {1, 2, 3};
    CommonMemStreamWrapper s(three, 3);
    try
    {
        s.readUInt32();
        FAIL() << "no exception";
    }
    catch (CommonResult r)
    {
        EXPECT_EQ(r, Result::endOfStream);
    }
}

TEST(CommonStreamWrapper, BlockWithLengthBeyondTheDataIsRefusedBeforeAllocating)
{
    // The length 0x7FFFFFFF equals the default maxLength and passes that limit; it is refused
    // because only 2 bytes follow it.
    const std::uint8_t hostile[6] = {0x7F, 0xFF, 0xFF, 0xFF, 1, 2};
    CommonMemStreamWrapper s(hostile, 6);
    EXPECT_THROW(s.readBlock(), CommonResult);

    CommonMemStreamWrapper good;
    const std::uint8_t body[3] = {9, 8, 7};
    good.writeBlock(body, 3);
    good.setPosition(0);
    EXPECT_EQ(good.readBlock(), (Bytes{9, 8, 7}));
}

TEST(CommonStreamWrapper, NullStreamIsAMissingObject)
{
    EXPECT_THROW(CommonStreamWrapper(nullptr), CommonResult);
}
