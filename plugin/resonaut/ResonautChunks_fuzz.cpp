// The Resonaut effect's chunk reader over arbitrary bytes, seeded with its own bank chunk and
// the program chunks of its factory programs (fuzz-seeds/). The first byte chooses program
// (bit 0 set) or bank; the rest is handed to effSetChunk. Whatever was read, the effect's
// chunks still read back to the same bytes.
//
// One effect serves the whole run; each input starts from the factory bank, which every
// chunk read can only change in stored values and names, so an input's outcome does not
// depend on the inputs before it.
#include "common/TemporaryFolder.h"
#include "resonaut/ResonautPlugin.h"
#include "resonaut/testing/EffectChecks.h"
#include "resonaut/testing/FuzzHost.h"
#include "shell/TSFVstEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

using namespace Tessera;
using testing::EffectChecks;
using testing::FuzzHost;

AEffect* effect = nullptr;
std::vector<std::uint8_t> factoryBank;
/** The last input left the bank other than the factory bank. */
bool changed = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The effect reads and writes its preferences: never the user's own. The folder goes
    // when the run ends.
    static const Platform::TemporaryFolder config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

    effect = TSFVstEntry::createEffect(&FuzzHost::callback, [](audioMasterCallback host)
                                       { return static_cast<TSFAudioEffectX*>(new ResonautPlugin(host)); });
    EffectChecks::require(effect != nullptr, "the effect could not be made");
    factoryBank = EffectChecks::chunk(effect, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (changed)
        EffectChecks::require(EffectChecks::setChunk(effect, factoryBank, false) ==
                                  VstIntPtr(factoryBank.size()),
                              "the factory bank was not read whole");
    const bool isPreset = data[0] & 1;
    EffectChecks::setChunk(effect, std::vector<std::uint8_t>(data + 1, data + size), isPreset);
    if (isPreset)
        EffectChecks::chunkReadsBack(effect, true);
    // The bank holds every stored value: it reads back, and tells whether the next input
    // must start by restoring the factory bank.
    const std::vector<std::uint8_t> bank = EffectChecks::chunk(effect, false);
    EffectChecks::require(EffectChecks::setChunk(effect, bank, false) == VstIntPtr(bank.size()),
                          "the effect's own bank was not read whole");
    EffectChecks::require(EffectChecks::chunk(effect, false) == bank,
                          "the bank read back gives other bytes");
    changed = bank != factoryBank;
    return 0;
}
