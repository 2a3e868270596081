// The preference text reader over arbitrary bytes.
#include "RegistryRoundTripFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Tessera::QLRegistry;
    Tessera::testing::fuzzRoundTrip(data, size, &QLRegistry::loadText, &QLRegistry::saveText);
    return 0;
}
