#pragma once

#include "cloud/ConfigurationKey.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace sonaro
{

/** The encryption of elf_cache.data: Blowfish in ECB mode over 8-byte blocks
    (each block two little-endian 32-bit halves) with JUCE's BlowFish and
    PKCS#5 padding (the last plain byte p, 1 to 8, says how many pad bytes
    end the text). */
class ServiceConfigCipher
{
public:
    /** Larger files are no configuration of ours and are not read. */
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

    /** The plain text; nothing when the length is not a positive multiple of
        8 or the pad byte is 0, above 8 or above the length. */
    static std::optional<juce::MemoryBlock> decrypt(const juce::MemoryBlock& file,
                                                    const ConfigurationKey::Bytes& key);

    static juce::MemoryBlock encrypt(const juce::MemoryBlock& plain,
                                     const ConfigurationKey::Bytes& key);
};

} // namespace sonaro
