/*
 * Remembers where a chunk header starts and later writes the body's length into it. The stream is
 * referenced for the whole lifetime, so it outlives this object's use of it.
 */
#include "runtime/CommonChunkLengthSetter.h"

#include "runtime/CommonStreamWrapper.h"

namespace Tessera
{

CommonChunkLengthSetter::CommonChunkLengthSetter(ICommonStream* s) : stream(s)
{
    if (!stream)
        throw Result::missingObject;
    stream->AddRef();
    headerStart = stream->GetPosition();
}

CommonChunkLengthSetter::~CommonChunkLengthSetter()
{
    stream->Release();
}

void CommonChunkLengthSetter::setLength()
{
    CommonStreamWrapper w(stream);
    const auto end = stream->GetPosition();
    const auto lengthField = headerStart + 8;
    // The header is type, identifier and length, four bytes each. A header at 1 with the end at 33
    // gives 33 - 9 - 4 = 20.
    const auto body = end - lengthField - 4;
    if (body < 0 || body > 0xFFFFFFFFll)
        throw Result::outOfRange;
    w.setPosition(lengthField);
    w.writeUInt32(std::uint32_t(body));
    // Back to the end, so that further writes follow the body.
    w.setPosition(end);
}

} // namespace Tessera
