#pragma once

#include "runtime/ICommonStream.h"

namespace Tessera
{

/** Fixes up the length of a chunk whose header was written with length 0.
    Create it just before writing the header; after the body, setLength()
    writes the body's byte count into the header and returns to the end. */
class CommonChunkLengthSetter
{
public:
    explicit CommonChunkLengthSetter(ICommonStream* stream);
    ~CommonChunkLengthSetter();
    CommonChunkLengthSetter(const CommonChunkLengthSetter&) = delete;
    CommonChunkLengthSetter& operator=(const CommonChunkLengthSetter&) = delete;

    /** Throws the stream's result code on failure. */
    void setLength();

private:
    ICommonStream* stream;
    std::int64_t headerStart;
};

} // namespace Tessera
