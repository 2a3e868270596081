/*
 * Checks the binary tree form byte by byte, by round trip and with damaged input. Each test fills
 * one registry, saves it into a memory stream and, where reading matters, loads those bytes into a
 * second registry, so the two trees share nothing but the bytes. One expected image is assembled
 * by hand from the innermost node outwards, because a chunk's size precedes its body and is known
 * only once that body is complete.
 */
#include "RegistryTestTree.h"

#include <gtest/gtest.h>

using namespace Tessera;
using namespace Tessera::testing;
using Bytes = std::vector<std::uint8_t>;

namespace
{
struct BinaryFormFixture : ::testing::Test
{
    BinaryFormFixture()
    {
        registry->initialise();
        loaded->initialise();
    }
    ~BinaryFormFixture() override
    {
        registry->Release();
        loaded->Release();
    }

    Bytes saved()
    {
        CommonMemStreamWrapper s;
        EXPECT_EQ(registry->saveBinary(s.get()), Result::ok);
        return s.bytes();
    }

    CommonResult load(const Bytes& bytes)
    {
        CommonMemStreamWrapper s(bytes.data(), std::int32_t(bytes.size()));
        return loaded->loadBinary(s.get());
    }

    // Member initialisers run before the constructor body, so both registries exist when
    // initialise() is called on them; the destructor gives each one back with Release().
    QLRegistry* registry = QLRegistry::create();
    QLRegistry* loaded = QLRegistry::create();
};

void append(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }
// Most significant byte first: 30 is written as 00 00 00 1E.
void append32(Bytes& b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(std::uint8_t(v >> shift));
}
} // namespace

TEST_F(BinaryFormFixture, WritesTheTreeAsNestedChunks)
{
    fillSupportMenuTree(*registry);

    // Built by hand: body sizes 30 (the flag), 58 (Effects), 94 (the root).
    Bytes flag, effects, root, expected;
    append32(flag, 0);
    append32(flag, 18);
    // The explicit length keeps the closing zero: 17 letters plus one give 18, whereas a view made
    // from the literal alone would stop at the zero.
    append(flag, std::string_view("EnableSupportMenu\0", 18));
    // The value's own bytes run least significant first, unlike the counts and sizes around them.
    flag.insert(flag.end(), {1, 0, 0, 0});
    append32(effects, 1);
    append32(effects, 8);
    append(effects, std::string_view("Effects\0", 8));
    append(effects, "yeKHKBoo");
    append32(effects, std::uint32_t(flag.size()));
    effects.insert(effects.end(), flag.begin(), flag.end());
    append32(root, 1);
    append32(root, 16);
    append(root, std::string_view("QLREGISTRY_ROOT\0", 16));
    append(root, "yeKHKDef");
    append32(root, std::uint32_t(effects.size()));
    root.insert(root.end(), effects.begin(), effects.end());
    append(expected, "KREG0100");
    append32(expected, std::uint32_t(root.size()));
    expected.insert(expected.end(), root.begin(), root.end());

    EXPECT_EQ(flag.size(), 30u);
    EXPECT_EQ(root.size(), 94u);
    EXPECT_EQ(saved(), expected);
}

TEST_F(BinaryFormFixture, EveryKeyTypeReadsBack)
{
    fillEveryType(*registry);
    ASSERT_EQ(load(saved()), Result::ok);
    expectSameTree(registry->root(), loaded->root());
}

TEST_F(BinaryFormFixture, TheTreeIsFoundAfterOtherData)
{
    fillSupportMenuTree(*registry);
    Bytes data{1, 2, 3};
    const auto tree = saved();
    data.insert(data.end(), tree.begin(), tree.end());
    ASSERT_EQ(load(data), Result::ok);
    expectSameTree(registry->root(), loaded->root());
}

TEST_F(BinaryFormFixture, DeletedKeysAreLeftOut)
{
    fillEveryType(*registry);
    REGKeyHandle folder = 0;
    registry->openKey(rootKeyHandle, "Folder", REGType::folder, &folder);
    registry->deleteKey(folder);
    ASSERT_EQ(load(saved()), Result::ok);
    std::uint32_t count = 0;
    loaded->getChildCount(rootKeyHandle, &count);
    // Counted in the loaded tree, since the source tree may still hold the deleted key, only
    // marked as such.
    EXPECT_EQ(count, 5u);
}

TEST_F(BinaryFormFixture, TruncatedOrForeignDataIsAFormatError)
{
    fillEveryType(*registry);
    const auto whole = saved();
    // Starts with an empty stream and stops one byte short of the whole, so no prefix may pass as
    // a smaller tree.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(load(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut))), Result::registryFormat) << cut;

    auto wrongVersion = whole;
    // Index 7 is the last character of "KREG0100", which makes the version "0101".
    wrongVersion[7] = '1';
    EXPECT_EQ(load(wrongVersion), Result::registryFormat);

    auto wrongNode = whole;
    const Bytes tag{'y', 'e', 'K', 'H'};
    // Finds the first child chunk's tag; changing one letter leaves all sizes correct, so only the
    // tag can cause the refusal.
    const auto at = std::search(wrongNode.begin(), wrongNode.end(), tag.begin(), tag.end());
    ASSERT_NE(at, wrongNode.end());
    at[0] = 'Y';
    EXPECT_EQ(load(wrongNode), Result::registryFormat);
}

TEST_F(BinaryFormFixture, HugeCountsAndLengthsAreRefusedWithoutAllocating)
{
    // The stream ends after 20 bytes, far short of what its size, child count and name length
    // claim.
    Bytes hostile;
    append(hostile, "KREG0100");
    append32(hostile, 0xFFFFFFFF);
    append32(hostile, 0xFFFFFFFF); // children
    append32(hostile, 0x7FFFFFF0); // name length
    EXPECT_EQ(load(hostile), Result::registryFormat);
}
