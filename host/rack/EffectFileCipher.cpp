/*
 * Turns document text into encrypted file bytes and back, working in place on a buffer of its own
 * in both directions.
 */
#include "rack/EffectFileCipher.h"

#include "rack/EffectKey.h"
#include "settings/XmlText.h"

#include <juce_cryptography/juce_cryptography.h>

namespace sonaro
{

namespace
{
juce::BlowFish effectCipher()
{
    const auto key = EffectKey::build();
    return juce::BlowFish(key.data(), int(key.size()));
}
} // namespace

juce::MemoryBlock EffectFileCipher::encrypt(const juce::String& documentText)
{
    // The text, its zero byte and room for the padding (the program has
    // always reserved 64 bytes beyond the zero byte).
    const size_t textBytes = documentText.getNumBytesAsUTF8();
    // The padding is written into this same buffer. For "<a/>" it has 69 bytes: 5 are encrypted, 3
    // of padding join them, and the result is cut to 8.
    juce::MemoryBlock buffer(textBytes + 65, true);
    documentText.copyToUTF8(static_cast<char*>(buffer.getData()), textBytes + 1);
    const int encrypted = effectCipher().encrypt(buffer.getData(), textBytes + 1, buffer.getSize());
    jassert(encrypted > 0);
    buffer.setSize(size_t(encrypted));
    return buffer;
}

std::optional<juce::String> EffectFileCipher::decrypt(const juce::MemoryBlock& fileBytes)
{
    const size_t size = fileBytes.getSize();
    // Tested before the copy below, so a file that is too large costs no second buffer.
    if (size == 0 || size % 8 != 0 || juce::int64(size) > maxFileBytes)
        return std::nullopt;
    juce::MemoryBlock plain(fileBytes);
    const int plainBytes = effectCipher().decrypt(plain.getData(), plain.getSize());
    // A negative count is how the cipher reports bad padding.
    if (plainBytes < 0)
        return std::nullopt;
    return textFromBytes(plain.getData(), size_t(plainBytes));
}

} // namespace sonaro
