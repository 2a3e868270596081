// The registry store's text reader over arbitrary bytes: every input either
// parses or is refused; what parses writes back to text that parses the same.
#include "common/RegistryHive.h"

#include <cstdlib>

using namespace Tessera::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto hive = RegistryHive::fromText(text);
    if (!hive)
        return 0;
    const auto again = RegistryHive::fromText(hive->toText());
    if (!again || !(*again == *hive))
        std::abort();
    return 0;
}
