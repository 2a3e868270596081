/*
 * Turns a bank into one tagged chunk with a program chunk nested for each program, and back. Both
 * directions pass the fields in the same order, so write and read must change together. Errors
 * leave as thrown results.
 */
#include "shell/TSFBankChunk.h"

#include "runtime/CommonChunkLengthSetter.h"
#include "shell/TSFChunkTags.h"
#include "shell/TSFProgramChunk.h"
#include "shell/TSFVstPresetArray.h"
#include "shell/detail/ChunkHeaderFields.h"

#include <algorithm>
#include <cstring>

namespace Tessera
{

void TSFBankChunk::write(const CommonStreamWrapper& stream, const TSFVstPresetArray& bank,
                         std::uint32_t uniqueID)
{
    // The header goes out with length 0; setLength fills in the real one once all programs are
    // written.
    CommonChunkLengthSetter length(&stream.stream());
    throwIfFailed(stream.stream().WriteChunkHeader(ChunkTags::chunkType, ChunkTags::bank, 0));
    stream.writeUInt32(ChunkTags::bankHeaderLength);
    stream.writeUInt32(uniqueID);
    stream.writeUInt32(ChunkTags::formatCode);
    stream.writeInt32(bank.count());
    stream.writeUInt32(0);
    stream.writeBlock(bankName, std::uint32_t(std::strlen(bankName) + 1));
    for (int n = 0; n < bank.count(); ++n)
        TSFProgramChunk::write(stream, *bank.get(n), n, uniqueID, false);
    length.setLength();
}

void TSFBankChunk::read(const CommonStreamWrapper& stream, TSFVstPresetArray& bank,
                        std::uint32_t uniqueID)
{
    detail::expectChunkHeader(stream, ChunkTags::chunkType, ChunkTags::bank);
    // uid, format code, program count, reserved
    const auto header = detail::readHeaderFields<4>(stream);
    // Checked before any program is touched, so a foreign bank changes nothing.
    if (header[0] != uniqueID)
        throw Result::generalFailure;
    // With three programs held, a count of 5 becomes 3, and 0xFFFFFFFF, which is -1 when signed,
    // becomes 0.
    const std::int32_t programs = std::clamp(std::int32_t(header[2]), 0, bank.count());
    detail::readCountedBytes(stream); // the bank's name is not used
    for (std::int32_t n = 0; n < programs; ++n)
        TSFProgramChunk::read(stream, *bank.get(n), uniqueID, false);
}

} // namespace Tessera
