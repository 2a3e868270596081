/*
 * Checks the memory stream both directly, where result codes and done are visible, and through the
 * typed wrappers, where a short transfer throws. Most data comes from counting, whose bytes equal
 * their own offsets, so a wrong position or a lost byte shows at once. Raw pointers are used where
 * a test needs a special capacity or growth step.
 */
#include "runtime/CommonMemStream.h"
#include "runtime/CommonStreamWrapper.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tessera;

namespace
{
/** A stream holding the bytes 0, 1, 2, ... count-1, positioned at 0. */
CommonMemStreamWrapper counting(int count)
{
    CommonMemStreamWrapper s;
    for (int i = 0; i < count; ++i)
        s.writeByte(std::uint8_t(i));
    s.setPosition(0);
    return s;
}
} // namespace

TEST(CommonMemStream, ReadPastEndReturnsRemainingBytesAndEndCode)
{
    // 13 bytes read from position 8 leave 5, fewer than the 8 asked for.
    auto s = counting(13);
    s.setPosition(8);
    std::uint8_t out[8] = {};
    std::int32_t done = -1;
    EXPECT_EQ(s->Read(out, 8, &done), Result::endOfStream);
    EXPECT_EQ(done, 5);
    EXPECT_EQ(s->GetPosition(), 13);
    const std::uint8_t expected[5] = {8, 9, 10, 11, 12};
    EXPECT_EQ(std::memcmp(out, expected, 5), 0);

    // The same request through the wrapper throws instead of answering endOfStream.
    s.setPosition(8);
    EXPECT_THROW(s.read(out, 8), CommonResult);
}

// One seek on a ten-byte stream: where it starts, what is asked, and the position and result it
// must end with.
struct PositionCase
{
    std::int64_t start, offset;
    int origin;
    std::int64_t expectedPosition;
    CommonResult expectedResult;
};

class MemStreamPositions : public testing::TestWithParam<PositionCase>
{
};

// A target outside 0..10 fails but still moves to the nearer bound, whereas an unknown origin
// leaves the position alone.
TEST_P(MemStreamPositions, AreClampedToTheData)
{
    const auto& c = GetParam();
    auto s = counting(10);
    s.setPosition(c.start);
    EXPECT_EQ(s->Seek(c.offset, c.origin), c.expectedResult);
    EXPECT_EQ(s->GetPosition(), c.expectedPosition);
}

// backFromEnd subtracts, so offset 3 gives 10 - 3 = 7, and offset -1 aims at 11 and is clamped to
// 10.
INSTANTIATE_TEST_SUITE_P(
    CommonMemStream, MemStreamPositions,
    testing::Values(PositionCase{4, -10, ICommonStream::fromCurrent, 0, Result::outOfRange},
                    PositionCase{4, -10, ICommonStream::fromStart, 0, Result::outOfRange},
                    PositionCase{4, 3, ICommonStream::fromCurrent, 7, Result::ok},
                    PositionCase{4, 3, ICommonStream::backFromEnd, 7, Result::ok},
                    PositionCase{4, 0, ICommonStream::backFromEnd, 10, Result::ok},
                    PositionCase{4, 11, ICommonStream::fromStart, 10, Result::outOfRange},
                    PositionCase{4, -1, ICommonStream::backFromEnd, 10, Result::outOfRange},
                    PositionCase{4, 2, 0, 4, Result::notSupported},
                    PositionCase{4, 2, 7, 4, Result::notSupported}));

TEST(CommonMemStream, GrowsInStepsAboveTheEndOfAWrite)
{
    auto* raw = new CommonMemStream(0, true, 16);
    CommonStreamWrapper s(raw);
    // Gives up the reference that came with new; the wrapper holds its own, so raw stays valid as
    // long as s lives.
    raw->Release();
    std::uint8_t bytes[20] = {};
    s.write(bytes, 16);
    EXPECT_EQ(raw->capacity(), 32); // the next multiple above 16
    s.write(bytes, 20);
    // The write ends at 16 + 20 = 36, and (36 / 16 + 1) * 16 = 48.
    EXPECT_EQ(raw->capacity(), 48);
    EXPECT_EQ(raw->GetSize(), 36);
}

TEST(CommonMemStream, FixedStreamWritesOnlyWhatFits)
{
    // The 6 is capacity only; the size starts at 0 and grows with the write.
    auto* raw = new CommonMemStream(6, false);
    CommonStreamWrapper s(raw);
    raw->Release();
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::int32_t done = 0;
    EXPECT_EQ(raw->Write(bytes, 8, &done), Result::ok);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(raw->GetSize(), 6);
    // Through the typed wrapper a write that does not fit is a failure, not a silent loss.
    EXPECT_THROW(s.writeUInt32(1), CommonResult);
}

TEST(CommonMemStream, SetSizeKeepsLeadingBytesAndPullsBackThePosition)
{
    auto s = counting(10);
    s.setPosition(9);
    // The position falls from 9 to 4, the new end.
    ASSERT_EQ(s->SetSize(4), Result::ok);
    EXPECT_EQ(s->GetPosition(), 4);
    EXPECT_EQ(s.bytes(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    // Growing again brings zeros, not the former 4 and 5, because the cut dropped them.
    ASSERT_EQ(s->SetSize(6), Result::ok);
    EXPECT_EQ(s.bytes(), (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 0}));
}

TEST(CommonMemStream, RefusesSizesOf2GiBAndMore)
{
    auto s = counting(3);
    // 2^31 is the first size refused; the check comes before the buffer is touched, so the 3 bytes
    // remain.
    EXPECT_EQ(s->SetSize(std::int64_t(1) << 31), Result::outOfRange);
    EXPECT_EQ(s->SetSize(-1), Result::outOfRange);
    EXPECT_EQ(s.size(), 3);
}

TEST(CommonMemStream, IsReadableAndWritable)
{
    CommonMemStreamWrapper s;
    EXPECT_EQ(s->GetCapabilities(), 3u);
}

TEST(CommonMemStream, ParentFollowsTypedTransfers)
{
    CommonMemStreamWrapper parent, child;
    // Gives the parent 16 bytes of data, since positions are clamped to the data and it could not
    // follow the child otherwise.
    for (int i = 0; i < 16; ++i)
        parent.writeByte(0);
    ASSERT_EQ(child->SetParent(parent.get()), Result::ok);
    child.writeUInt32(7);
    // The parent stood at 16 after its own writes; 4, and then 5, is the child's position, not an
    // advance from 16.
    EXPECT_EQ(parent->GetPosition(), 4);
    child.writeByte(1);
    EXPECT_EQ(parent->GetPosition(), 5);
    ASSERT_EQ(child->SetParent(nullptr), Result::ok);
    // The child moves on to 6 while the released parent stays at 5.
    child.writeByte(1);
    EXPECT_EQ(parent->GetPosition(), 5);
}
