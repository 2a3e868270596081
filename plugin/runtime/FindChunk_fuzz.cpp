// Chunk search and typed reads over arbitrary bytes: must answer a result
// code, never crash or read outside the buffer.
#include "runtime/CommonStreamWrapper.h"

#include <cstddef>
#include <cstdint>

using namespace Tessera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    try
    {
        CommonMemStreamWrapper s(data, std::int32_t(size));
        std::uint32_t length = 0;
        while (s->FindChunk(fourCC("TSFC"), fourCC("APar"), &length) == Result::ok)
        {
            const auto before = s->GetPosition();
            auto block = s.readBlock(length);
            (void)block;
            if (s->GetPosition() <= before)
                break;
        }
        s.setPosition(0);
        s->FindChunk(fourCC("yeKH"), fourCC("KDef"), &length);
    }
    catch (CommonResult)
    {
    }
    return 0;
}
