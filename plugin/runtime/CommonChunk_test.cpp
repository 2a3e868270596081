/*
 * Tests writing chunk headers, filling in their lengths and finding them again in a memory stream.
 * A header takes 12 bytes: two four-character codes and a big-endian length. The setter tests
 * write length 0 first and let setLength correct it, while the search tests check both the length
 * found and where the stream is left.
 */
#include "runtime/CommonChunkLengthSetter.h"
#include "runtime/CommonStreamWrapper.h"

#include <gtest/gtest.h>

using namespace Tessera;
using Bytes = std::vector<std::uint8_t>;

TEST(CommonChunkLengthSetter, WritesTheBodyLengthIntoTheHeader)
{
    CommonMemStreamWrapper s;
    s.writeByte(0xEE); // the chunk need not start at 0
    {
        CommonChunkLengthSetter setter(s.get());
        ASSERT_EQ(s->WriteChunkHeader(fourCC("TSFC"), fourCC("APar"), 0), Result::ok);
        for (int i = 0; i < 5; ++i)
            s.writeInt32(i);
        setter.setLength();
    }
    // One leading byte, the 12-byte header and five 4-byte integers: the position is back at the
    // end after the length was written.
    EXPECT_EQ(s->GetPosition(), 1 + 12 + 20);
    const auto b = s.bytes();
    // The leading byte is skipped; the last four bytes hold the body length 20, which is 0x14.
    EXPECT_EQ(Bytes(b.begin() + 1, b.begin() + 13),
              (Bytes{'T', 'S', 'F', 'C', 'A', 'P', 'a', 'r', 0, 0, 0, 0x14}));
}

TEST(CommonChunkLengthSetter, NestedChunksEachGetTheirOwnLength)
{
    CommonMemStreamWrapper s;
    CommonChunkLengthSetter outer(s.get());
    s->WriteChunkHeader(fourCC("KREG"), fourCC("0100"), 0);
    s.writeInt32(1);
    {
        CommonChunkLengthSetter inner(s.get());
        s->WriteChunkHeader(fourCC("yeKH"), fourCC("KBoo"), 0);
        s.writeByte(1);
        // The inner length is set while the outer chunk is still open. Since setLength returns to
        // the end, the outer setter then measures the full body.
        inner.setLength();
    }
    outer.setLength();
    s.setPosition(0);
    std::uint32_t length = 0;
    ASSERT_EQ(s->FindChunk(fourCC("KREG"), fourCC("0100"), &length), Result::ok);
    // The outer body is its integer (4), the whole inner header (12) and the inner body (1), so
    // 17.
    EXPECT_EQ(length, 4u + 12u + 1u);
    // The first search stopped just after the outer header, so this one goes on inside the outer
    // body.
    ASSERT_EQ(s->FindChunk(fourCC("yeKH"), fourCC("KBoo"), &length), Result::ok);
    EXPECT_EQ(length, 1u);
}

class FindChunkAtOffset : public testing::TestWithParam<int>
{
};

TEST_P(FindChunkAtOffset, FindsAHeaderAtAnyByteOffset)
{
    const int offset = GetParam();
    CommonMemStreamWrapper s;
    // Each of these bytes matches the first character of the type, so the search must recover from
    // false starts.
    for (int i = 0; i < offset; ++i)
        s.writeByte('T'); // a prefix that starts like the type
    s->WriteChunkHeader(fourCC("TSFC"), fourCC("ABnk"), 42);
    s.writeInt32(0);
    s.setPosition(0);
    std::uint32_t length = 0;
    ASSERT_EQ(s->FindChunk(fourCC("TSFC"), fourCC("ABnk"), &length), Result::ok);
    EXPECT_EQ(length, 42u);
    // A successful search leaves the stream just after the header, at the start of the body.
    EXPECT_EQ(s->GetPosition(), offset + 12);
}

// Offsets 1, 3 and 7 are not multiples of four, so a search in steps of four bytes would miss
// those headers.
INSTANTIATE_TEST_SUITE_P(CommonStream, FindChunkAtOffset, testing::Values(0, 1, 3, 7));

TEST(CommonStream, FindChunkThatIsMissingLeavesThePositionWhereItWas)
{
    CommonMemStreamWrapper s;
    s->WriteChunkHeader(fourCC("TSFC"), fourCC("APre"), 4);
    s.writeInt32(0);
    // A start other than 0 tells restoring the position apart from rewinding.
    s.setPosition(2);
    std::uint32_t length = 77;
    EXPECT_EQ(s->FindChunk(fourCC("TSFC"), fourCC("ABnk"), &length), Result::chunkNotFound);
    EXPECT_EQ(s->GetPosition(), 2);
}

TEST(CommonStream, FindChunkRefusesAHeaderCutBeforeItsLength)
{
    // Type and identifier are there, but the length field is cut short.
    const std::uint8_t cut[10] = {'T', 'S', 'F', 'C', 'A', 'B', 'n', 'k', 0, 0};
    CommonMemStreamWrapper s(cut, 10);
    std::uint32_t length = 0;
    EXPECT_EQ(s->FindChunk(fourCC("TSFC"), fourCC("ABnk"), &length), Result::chunkNotFound);
    // Matching codes alone are not enough, and the refused header leaves the position untouched.
    EXPECT_EQ(s->GetPosition(), 0);
}

TEST(CommonStream, FindChunkOnAnEmptyStreamFindsNothing)
{
    CommonMemStreamWrapper s;
    std::uint32_t length = 0;
    EXPECT_EQ(s->FindChunk(fourCC("TSFC"), fourCC("ABnk"), &length), Result::chunkNotFound);
}
