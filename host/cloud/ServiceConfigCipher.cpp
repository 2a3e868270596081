/*
 * Converts configuration bytes between encrypted and plain form, each way working in place on a
 * copy, so the caller's block stays unchanged.
 */
#include "cloud/ServiceConfigCipher.h"

#include <juce_cryptography/juce_cryptography.h>

namespace sonaro
{

std::optional<juce::MemoryBlock> ServiceConfigCipher::decrypt(const juce::MemoryBlock& file,
                                                              const ConfigurationKey::Bytes& key)
{
    if (file.isEmpty() || juce::int64(file.getSize()) > maxFileBytes)
        return std::nullopt;
    juce::MemoryBlock plain(file);
    const juce::BlowFish cipher(key.data(), int(key.size()));
    const int plainSize = cipher.decrypt(plain.getData(), plain.getSize());
    if (plainSize < 0)
        return std::nullopt;
    // Drops the pad bytes; a file of one block with pad byte 8 gives an empty text, which still
    // counts as success.
    plain.setSize(std::size_t(plainSize));
    return plain;
}

juce::MemoryBlock ServiceConfigCipher::encrypt(const juce::MemoryBlock& plain,
                                               const ConfigurationKey::Bytes& key)
{
    juce::MemoryBlock file(plain);
    file.setSize(plain.getSize() + 8); // room for the padding
    const juce::BlowFish cipher(key.data(), int(key.size()));
    // Returns the padded length: 5 plain bytes become 8, while 8 become 16, since a full block
    // gets a whole block of padding.
    const int size = cipher.encrypt(file.getData(), plain.getSize(), file.getSize());
    file.setSize(std::size_t(juce::jmax(0, size)));
    return file;
}

} // namespace sonaro
