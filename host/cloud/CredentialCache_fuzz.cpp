// Feeds arbitrary bytes to the credential cache's reader: both stored forms
// and the document parser must refuse or read them without harm.
#include "cloud/CredentialCache.h"
#include "settings/XmlText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CredentialCache cache(sonaro::UserDataProtection("/tmp/sonaro-fuzz-keys"),
                                       CredentialCache::buildLegacyKey());
    const juce::MemoryBlock stored(data, size);
    if (const auto text = cache.open(stored))
        CredentialCache::parse(*text);
    if (const auto text = sonaro::textFromBytes(data, size))
        CredentialCache::parse(*text);
    return 0;
}
