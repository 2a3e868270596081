// libFuzzer target: any bytes as the content of hotkey.xml, decoded the way
// HotkeyTable::load decodes a file, must parse without a crash, an endless
// loop or a read outside a buffer; what is read must be written and read
// back unchanged.
#include "settings/XmlText.h"
#include "soundpad/HotkeyFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(sonaro::maxHotkeyFileBytes))
        return 0;
    const auto decoded = sonaro::textFromBytes(data, size);
    if (!decoded)
        return 0;
    const sonaro::HotkeyEntries entries = sonaro::parseHotkeyFile(*decoded);

    // Written bindings take more room than the shortest elements; the round
    // trip is checked well inside the reader's limits.
    if (entries.size() < 4096 && size < 1024 * 1024)
    {
        const sonaro::HotkeyEntries again =
            sonaro::parseHotkeyFile(sonaro::hotkeyFileText(entries));
        if (again != entries)
            std::abort();
    }
    return 0;
}
