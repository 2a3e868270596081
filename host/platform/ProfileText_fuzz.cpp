// Any bytes as an INI file: finding and setting keys must neither crash nor
// read outside the text, and a key set must read back.
#include "platform/ProfileText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sonaro::ProfileText text(bytes);
    (void)text.find("set", "MusicVol");
    (void)text.find(bytes.substr(0, 8), bytes.substr(std::min<std::size_t>(8, size), 8));
    (void)sonaro::ProfileText::cutToUtf16Units(text.text(), 511);
    if (text.set("set", "MusicVol", "70") &&
        sonaro::ProfileText(text.text()).find("set", "MusicVol") != "70")
        std::abort();
    return 0;
}
