// Feeds arbitrary text to the download record's reader and its base-64 text form.
#include "cloud/DownRecord.h"
#include "settings/XmlText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // What is kept of a damaged record: complete tags, each parsed on its own.
    for (const auto& element : sonaro::salvageXmlElements(data, size))
        if (element->getNumChildElements() != 0)
            __builtin_trap();
    // The file's bytes are decoded as DownRecord::read decodes them.
    const auto decoded = sonaro::textFromBytes(data, size);
    if (!decoded)
        return 0;
    const auto& text = *decoded;
    const auto items = DownRecord::parse(text);
    // What was read writes and reads back the same.
    if (DownRecord::parse(DownRecord::text(items)).size() != items.size())
        __builtin_trap();
    DownRecord::fromBase64Text(text);
    return 0;
}
