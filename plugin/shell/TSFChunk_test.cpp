/*
 * Checks the bank and program chunks that travel through the host's effGetChunk and effSetChunk
 * calls. The fixture takes chunks with chunkOf, hands them back with give and compares the bank's
 * state through snapshot. Expected and damaged chunks are assembled field by field with
 * ChunkBytes, so the format is pinned without relying on the effect's own writer. An accepted
 * chunk is answered with its size, a refused one with 0.
 */
#include "shell/testing/ChunkBytes.h"
#include "shell/testing/ShellTestFixture.h"

#include <vector>

namespace Tessera
{
namespace
{

using testing::ChunkBytes;
using testing::ShellTestFixture;
namespace P = testing::ShellTestParameter;

// Must match the identifier the test effect writes into its headers, or the byte comparisons fail
// and hand-made chunks are refused as foreign.
constexpr std::uint32_t uid = CCONST('Q', 'R', 's', 'n');

class Chunks : public ShellTestFixture
{
protected:
    // Index 1 asks for the current program and 0 for the bank. The bytes are copied out of the
    // effect's memory, so a chunk can be kept while others are requested.
    std::vector<std::uint8_t> chunkOf(bool isPreset)
    {
        void* data = nullptr;
        const VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
        EXPECT_NE(data, nullptr);
        auto* bytes = static_cast<std::uint8_t*>(data);
        return {bytes, bytes + size};
    }
    // Takes its own copy because the dispatcher wants a mutable pointer, and the callers still
    // need their original.
    VstIntPtr give(std::vector<std::uint8_t> bytes, bool isPreset)
    {
        return dispatch(effSetChunk, isPreset ? 1 : 0, VstIntPtr(bytes.size()), bytes.data());
    }
    /** Every plain value and name of the bank. */
    std::vector<std::string> snapshot() const
    {
        // Each program adds its name, then its values in index order. The values are compared as
        // text with six decimals, so smaller differences go unnoticed.
        std::vector<std::string> values;
        const auto& bank = effect->getPresetArray();
        for (int n = 0; n < bank.count(); ++n)
        {
            values.push_back(bank.get(n)->getName());
            for (int i = 0; i < bank.get(n)->getNumParameters(); ++i)
                values.push_back(std::to_string(bank.get(n)->getParameterAt(i)->getPlain()));
        }
        return values;
    }
    /** A factory program's chunk as the format describes it. */
    static ChunkBytes factoryProgram(const char* name, int number, float gain, int mode,
                                     bool withGlobals)
    {
        // The header holds six 4-byte fields, hence 24: its own length, identifier, format code,
        // parameter count, host parameter count and program number. The global width is the fourth
        // parameter and lies outside the 3 host ones.
        ChunkBytes body;
        body.u32(24).u32(uid).tag("0100").u32(withGlobals ? 4 : 3).u32(3).u32(number).name(name);
        body.append(ChunkBytes::parameterRecord(uid, P::gain, ChunkBytes::bitsOf(gain)));
        body.append(ChunkBytes::parameterRecord(uid, P::mode, std::uint32_t(mode)));
        body.append(ChunkBytes::parameterRecord(uid, P::smooth, ChunkBytes::bitsOf(0.5f)));
        if (withGlobals)
            body.append(ChunkBytes::parameterRecord(uid, P::width, ChunkBytes::bitsOf(1.0f)));
        return ChunkBytes::chunk("APre", body);
    }
    static ChunkBytes initProgram(bool withGlobals)
    {
        return factoryProgram("Init", 0, 0.0f, 1, withGlobals);
    }
    // Has the same 12-byte shape as an inner chunk header, but with the version where the
    // identifier would be. The length counts the inner chunk together with its header.
    static ChunkBytes outer(std::uint32_t version, const ChunkBytes& inner)
    {
        ChunkBytes c;
        c.tag("TSFC").u32(version).u32(std::uint32_t(inner.bytes.size())).append(inner);
        return c;
    }
};

} // namespace

TEST_F(Chunks, ProgramChunkIsTheDocumentedBytes)
{
    const auto chunk = chunkOf(true);
    // 12 outer + 12 header + 24 program header + 4 + "Init\0" + 3 records of 12 + 24
    EXPECT_EQ(chunk.size(), 12u + 12u + 24u + 4u + 5u + 3u * 36u);
    // Only three records are expected: a program sent alone leaves out the global width, while
    // each program in a bank carries it as a fourth.
    EXPECT_EQ(chunk, outer(256, initProgram(false)).bytes);
}

TEST_F(Chunks, BankChunkIsTheDocumentedBytes)
{
    const auto chunk = chunkOf(false);
    // The fixed part is 61 bytes, each program takes 184 without its name, and the names with
    // their zeros take 16: 61 + 552 + 16 = 629.
    EXPECT_EQ(chunk.size(),
              12u + 12u + 20u + 4u + 13u + 3u * (12u + 24u + 4u + 4u * 36u) + 5u + 5u + 6u);
    ChunkBytes body;
    body.u32(20).u32(uid).tag("0100").u32(3).u32(0).name("Default Bank");
    body.append(initProgram(true));
    body.append(factoryProgram("Loud", 1, 6.0f, 2, true));
    body.append(factoryProgram("Quiet", 2, -12.0f, 0, true));
    EXPECT_EQ(chunk, outer(256, ChunkBytes::chunk("ABnk", body)).bytes);
    // Version 256 is 0x00000100, so the most significant byte comes first. The inner chunk at
    // offset 12 then repeats the outer type.
    const std::uint8_t start[] = {'T', 'S', 'F', 'C', 0, 0, 1, 0};
    EXPECT_TRUE(std::equal(start, start + 8, chunk.begin()));
    EXPECT_EQ(std::string(chunk.begin() + 12, chunk.begin() + 16), "TSFC");
}

TEST_F(Chunks, BankAndProgramTravelBetweenInstances)
{
    auto& bank = effect->getPresetArray();
    bank.get(1)->setPlain(P::gain, -7.5);
    bank.get(2)->setPlain(P::mode, 2);
    bank.get(2)->setName("Renamed");
    effect->getCurrentPreset()->setPlain(P::width, 0.25); // global: copied into all programs
    const auto bankChunk = chunkOf(false);
    // Changed after the bank chunk was taken, so 0.75 can arrive only with the program chunk.
    // Giving the two in the opposite order would let the bank overwrite it.
    effect->getCurrentPreset()->setPlain(P::smooth, 0.75);
    const auto programChunk = chunkOf(true);
    const auto written = snapshot();

    auto other = makeEffect();
    // From here the fixture's helpers act on the fresh instance, while the first one stays alive
    // in other.
    std::swap(other, effect);
    EXPECT_EQ(give(bankChunk, false), VstIntPtr(bankChunk.size()));
    EXPECT_EQ(give(programChunk, true), VstIntPtr(programChunk.size()));
    EXPECT_EQ(snapshot(), written);
    EXPECT_EQ(effect->getLastChunkVersion(), 256);
    EXPECT_EQ(effect->testAlgorithm().changes.back(), -1) << "all parameters pushed";
}

TEST_F(Chunks, RefusedChunksChangeNothing)
{
    const auto good = chunkOf(false);
    auto bigEndian = [](std::uint32_t v)
    {
        return ChunkBytes{}.u32(v).bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // 255 and 410 lie just outside the accepted range: 256 is what the effect writes, and 409 is
    // accepted further down. 0xFFFFFFFF covers a version that is negative when signed.
    for (std::uint32_t version : {255u, 410u, 0u, 0xFFFFFFFFu})
    {
        auto bytes = good;
        // The temporary vector lives until the end of this statement, long enough for the copy
        // into bytes 4 to 7.
        std::copy_n(bigEndian(version).begin(), 4, bytes.begin() + 4);
        cases.push_back({"version", bytes});
    }
    auto wrongType = good;
    wrongType[0] = 'X';
    cases.push_back({"outer type", wrongType});
    auto wrongBankTag = good;
    // Bytes 16 to 19 hold "ABnk", so this spoils its last letter.
    wrongBankTag[19] = 'x';
    cases.push_back({"bank tag", wrongBankTag});
    auto foreign = good;
    // Skips the outer header, the bank's chunk header and the header length, then takes the last
    // byte of the identifier: offset 31, where 'n' becomes 'o'.
    foreign[12 + 12 + 4 + 3] ^= 1; // the bank header's unique identifier
    cases.push_back({"other effect", foreign});
    cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)});
    cases.push_back({"empty", {}});

    const auto before = snapshot();
    for (const auto& c : cases)
    {
        EXPECT_EQ(give(c.bytes, false), 0) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    auto presetWithOtherId = chunkOf(true);
    // The same offset works here because a program header also starts with its length and the
    // identifier.
    presetWithOtherId[12 + 12 + 4 + 3] ^= 1;
    EXPECT_EQ(give(presetWithOtherId, true), 0);
    EXPECT_EQ(effect->getLastChunkVersion(), 0) << "no chunk was taken";
}

// Cuts at every length from one byte to one short of the whole. Only the answer is checked, since
// a late cut may come after whole programs were read, and those keep what they got.
TEST_F(Chunks, EveryTruncationIsRefusedWithoutReadingOutside)
{
    const auto good = chunkOf(false);
    for (std::size_t length = 1; length < good.size(); ++length)
        ASSERT_EQ(give({good.begin(), good.begin() + std::ptrdiff_t(length)}, false), 0) << length;
    const auto preset = chunkOf(true);
    for (std::size_t length = 1; length < preset.size(); ++length)
        ASSERT_EQ(give({preset.begin(), preset.begin() + std::ptrdiff_t(length)}, true), 0)
            << length;
}

TEST_F(Chunks, OversizedLengthsAreRefused)
{
    // The largest signed value, one that is -1 when signed, and 65536, which looks plausible but
    // still exceeds the bytes that follow.
    const std::uint32_t huge[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u};
    for (std::uint32_t length : huge)
    {
        ChunkBytes body;
        // The name claims the huge length while only the four bytes of "Init" follow.
        body.u32(24).u32(uid).tag("0100").u32(3).u32(3).u32(0).u32(length).tag("Init");
        EXPECT_EQ(give(outer(256, ChunkBytes::chunk("APre", body)).bytes, true), 0) << "name";
        ChunkBytes bank;
        // Here the bank header itself claims the huge length instead of its real 20.
        bank.u32(length).u32(uid).tag("0100").u32(3).u32(0).name("Default Bank");
        EXPECT_EQ(give(outer(256, ChunkBytes::chunk("ABnk", bank)).bytes, false), 0)
            << "bank header length";
    }
}

TEST_F(Chunks, LongerHeadersOfLaterVersionsAreSkipped)
{
    ChunkBytes body;
    // Two extra words raise the header length from 24 to 32. A reader that ignored the declared
    // length would take 0xAAAAAAAA for the length of the name.
    body.u32(32).u32(uid).tag("0100").u32(1).u32(3).u32(0).u32(0xAAAAAAAA).u32(0xBBBBBBBB);
    body.name("Later");
    ChunkBytes record;
    // The record's header grows the same way, from 20 to 28, so its value starts 8 bytes later.
    record.u32(28).u32(uid).tag("0100").u32(P::gain).u32(4).u32(0xCCCCCCCC).u32(0xDDDDDDDD);
    record.f32(-3.0f);
    body.append(ChunkBytes::chunk("APar", record));
    const auto bytes = outer(409, ChunkBytes::chunk("APre", body)).bytes;
    EXPECT_EQ(give(bytes, true), VstIntPtr(bytes.size()));
    EXPECT_EQ(effect->getCurrentPreset()->getName(), "Later");
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::gain), -3.0);
    EXPECT_EQ(effect->getLastChunkVersion(), 409);
}

TEST_F(Chunks, InternalIndexesMoveWhenTheHostCountGrew)
{
    // Written by a version with 2 host parameters: its first internal one was index 2.
    ChunkBytes body;
    body.u32(24).u32(uid).tag("0100").u32(2).u32(2).u32(0).name("Old");
    body.append(ChunkBytes::parameterRecord(uid, 0, ChunkBytes::bitsOf(-3.0f)));
    // Index 2 is not below the old host count of 2, so it moves up by the growth, 3 - 2 = 1, and
    // lands on width at 3. Unmoved, it would overwrite smooth.
    body.append(ChunkBytes::parameterRecord(uid, 2, ChunkBytes::bitsOf(1.75f)));
    const auto bytes = outer(256, ChunkBytes::chunk("APre", body)).bytes;
    EXPECT_EQ(give(bytes, true), VstIntPtr(bytes.size()));
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::gain), -3.0);
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::width), 1.75);
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::smooth), 0.5) << "unchanged";
}

TEST_F(Chunks, ValuesReadBeforeAFaultStayAndReachTheSound)
{
    ChunkBytes bank;
    bank.u32(20).u32(uid).tag("0100").u32(2).u32(0).name("Default Bank");
    ChunkBytes first;
    first.u32(24).u32(uid).tag("0100").u32(1).u32(3).u32(0).name("Changed");
    first.append(ChunkBytes::parameterRecord(uid, P::gain, ChunkBytes::bitsOf(-9.0f)));
    bank.append(ChunkBytes::chunk("APre", first));
    ChunkBytes second;
    // The wrong identifier makes the second program fail before its name is taken, so program 1 is
    // still "Loud" afterwards.
    second.u32(24).u32(uid + 1).tag("0100").u32(0).u32(3).u32(1).name("Foreign");
    bank.append(ChunkBytes::chunk("APre", second));
    // Emptied so that the final comparison sees only what this chunk causes: a single -1, the push
    // of all parameters, even though the chunk is refused.
    effect->testAlgorithm().changes.clear();

    EXPECT_EQ(give(outer(256, ChunkBytes::chunk("ABnk", bank)).bytes, false), 0);
    EXPECT_EQ(effect->getPresetArray().get(0)->getName(), "Changed");
    EXPECT_DOUBLE_EQ(effect->getPresetArray().get(0)->getPlain(P::gain), -9.0);
    EXPECT_EQ(effect->getPresetArray().get(1)->getName(), "Loud");
    EXPECT_EQ(effect->testAlgorithm().changes, std::vector<int>{-1});
}

TEST_F(Chunks, RecordOfAMissingParameterFails)
{
    ChunkBytes body;
    body.u32(24).u32(uid).tag("0100").u32(1).u32(3).u32(0).name("X");
    body.append(ChunkBytes::parameterRecord(uid, 1, 2));
    // A record ends with three 4-byte fields, the first of them the index, so 12 bytes from the
    // end is the index's most significant byte.
    body.bytes[body.bytes.size() - 12] = 0x40; // index 0x40000001: no such parameter
    EXPECT_EQ(give(outer(256, ChunkBytes::chunk("APre", body)).bytes, true), 0);
}

} // namespace Tessera
