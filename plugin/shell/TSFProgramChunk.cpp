/*
 * Writes a program as a chunk holding one nested chunk per stored parameter, and reads it back.
 * write and read only deal with the outer header and leave the rest to writeBody and readBody,
 * which also serve alone for preset files. Reading runs once through the stream in the order of
 * writing and changes the program as it goes, the name first. Records are matched to parameters by
 * index, so their order does not matter.
 */
#include "shell/TSFProgramChunk.h"

#include "runtime/CommonChunkLengthSetter.h"
#include "shell/TSFChunkTags.h"
#include "shell/TSFVstPreset.h"
#include "shell/detail/ChunkHeaderFields.h"

#include <algorithm>
#include <string>

namespace Tessera
{

void TSFProgramChunk::write(const CommonStreamWrapper& stream, const TSFVstPreset& program,
                            std::int32_t programNumber, std::uint32_t uniqueID, bool excludeGlobals)
{
    // The header goes out with length 0, as the size is not known until the body is written;
    // setLength then fills it in. The setter is made before the header, at the start of the chunk
    // it measures.
    CommonChunkLengthSetter length(&stream.stream());
    throwIfFailed(stream.stream().WriteChunkHeader(ChunkTags::chunkType, ChunkTags::program, 0));
    writeBody(stream, program, programNumber, uniqueID, excludeGlobals);
    length.setLength();
}

void TSFProgramChunk::writeBody(const CommonStreamWrapper& stream, const TSFVstPreset& program,
                                std::int32_t programNumber, std::uint32_t uniqueID,
                                bool excludeGlobals)
{
    stream.writeUInt32(ChunkTags::programHeaderLength);
    stream.writeUInt32(uniqueID);
    stream.writeUInt32(ChunkTags::formatCode);
    // Has to agree with the isStored test in the loop below for the same excludeGlobals, because
    // the reader expects this many records.
    stream.writeInt32(program.getNumStoredParameters(excludeGlobals));
    stream.writeInt32(program.getHostCount());
    stream.writeInt32(programNumber);
    const std::string& name = program.getName();
    stream.writeBlock(name.c_str(), std::uint32_t(name.size() + 1));

    for (int position = 0; position < program.getNumParameters(); ++position)
    {
        const TSFParameterBase& parameter = *program.getParameterAt(position);
        if (!TSFVstPreset::isStored(parameter, excludeGlobals))
            continue;
        CommonChunkLengthSetter record(&stream.stream());
        throwIfFailed(
            stream.stream().WriteChunkHeader(ChunkTags::chunkType, ChunkTags::parameter, 0));
        stream.writeUInt32(ChunkTags::parameterHeaderLength);
        stream.writeUInt32(uniqueID);
        stream.writeUInt32(ChunkTags::formatCode);
        // The parameter's own index, not its list position, since readBody looks it up by index.
        stream.writeInt32(parameter.getIndex());
        stream.writeInt32(parameter.getStorageSize());
        throwIfFailed(parameter.writeToStream(&stream.stream()));
        record.setLength();
    }
}

void TSFProgramChunk::read(const CommonStreamWrapper& stream, TSFVstPreset& program,
                           std::uint32_t uniqueID, bool excludeGlobals)
{
    detail::expectChunkHeader(stream, ChunkTags::chunkType, ChunkTags::program);
    readBody(stream, program, uniqueID, excludeGlobals);
}

void TSFProgramChunk::readBody(const CommonStreamWrapper& stream, TSFVstPreset& program,
                               std::uint32_t uniqueID, bool excludeGlobals)
{
    // uid, format code, record count, host count at writing, program number
    const auto header = detail::readHeaderFields<5>(stream);
    // Checked before anything is set, so a body from another effect leaves the program as it was.
    // The format code and the program number are read but not used.
    if (header[0] != uniqueID)
        throw Result::generalFailure;
    const std::int32_t storedHostCount = std::int32_t(header[3]);
    // At most as many records are read as this program would itself store: with 10 in the stream
    // and 8 stored here, 8 are read. A negative count reads none.
    const std::int32_t records =
        std::min(std::int32_t(header[2]), program.getNumStoredParameters(excludeGlobals));

    const auto name = detail::readCountedBytes(stream);
    program.setName(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));

    // With 2 host parameters at writing and 3 now the shift is 1: host index 1 stays 1, internal
    // index 2 becomes 3. In 64 bits neither the difference nor the sum below can overflow.
    const std::int64_t hostShift = std::int64_t(program.getHostCount()) - storedHostCount;
    for (std::int32_t r = 0; r < records; ++r)
    {
        detail::expectChunkHeader(stream, ChunkTags::chunkType, ChunkTags::parameter);
        // uid, format code, parameter index, value size
        const auto fields = detail::readHeaderFields<4>(stream);
        if (fields[0] != uniqueID)
            throw Result::generalFailure;
        std::int64_t index = std::int32_t(fields[2]);
        // Internal parameters follow the host ones: keep their place when a later
        // version added host parameters.
        if (index >= storedHostCount)
            index += hostShift;
        // Tested after the shift, so that the cast to int below cannot change the value.
        if (index < 0 || index > INT32_MAX)
            throw Result::missingObject;
        TSFParameterBase* parameter = program.getParameter(int(index));
        if (!parameter)
            throw Result::missingObject;
        // The parameter takes its own bytes and must stop right at the next record's header, which
        // the next turn expects there.
        throwIfFailed(parameter->readFromStream(&stream.stream()));
    }
}

} // namespace Tessera
