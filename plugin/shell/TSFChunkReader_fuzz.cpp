// Feeds arbitrary bytes to setChunk, as a bank and as a program, of the small test
// effect. The first byte chooses which; the rest is the chunk.
#include "shell/testing/ShellTestEffect.h"
#include "shell/testing/ShellTestHost.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Tessera;
    static testing::ShellTestEffect* effect = []
    {
        auto* e = new testing::ShellTestEffect(&testing::ShellTestHost::callback);
        e->initialise();
        return e;
    }();
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> chunk(data + 1, data + size);
    const bool isPreset = data[0] & 1;
    effect->setChunk(chunk.empty() ? nullptr : chunk.data(), VstInt32(chunk.size()), isPreset);
    // Whatever was read must still be writable as a whole chunk.
    void* out = nullptr;
    effect->getChunk(&out, !isPreset);
    return 0;
}
