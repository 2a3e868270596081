#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace sonaro
{

/** The outer form of an effect file: the XML document's text, UTF-8, with
    one zero byte after it, encrypted by JUCE's BlowFish with the effect key
    (each 8-byte block on its own, PKCS #5 padding of 1 to 8 bytes). */
class EffectFileCipher
{
public:
    /** Files beyond this size are refused unread: no effect comes near it. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    /** The file's bytes for a document text. */
    static juce::MemoryBlock encrypt(const juce::String& documentText);

    /** The document text: the decrypted bytes up to the first zero byte.
        Nothing when the length is not a positive multiple of 8, the file is
        too large, or the padding is wrong. */
    static std::optional<juce::String> decrypt(const juce::MemoryBlock& fileBytes);
};

} // namespace sonaro
