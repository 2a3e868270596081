// Feeds arbitrary text to the download record's reader and its base-64 text form.
#include "cloud/DownRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data),
                                             static_cast<int>(size));
    const auto items = DownRecord::parse(text);
    // What was read writes and reads back the same.
    if (DownRecord::parse(DownRecord::text(items)).size() != items.size())
        __builtin_trap();
    DownRecord::fromBase64Text(text);
    return 0;
}
