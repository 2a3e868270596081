/*
 * Stores and reads back one login. Writing runs document(), seal() and a replacement of the whole
 * file; reading runs the other way, through open() and parse(). A step that fails gives nothing,
 * and the caller passes that on instead of a half-filled result. write() also uses read() to
 * decide whether the old file must be set aside first.
 */
#include "cloud/CredentialCache.h"

#include "cloud/ServiceConfigCipher.h"
#include "settings/DamagedFile.h"
#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

#include <memory>

namespace
{
juce::String fromBase64(const juce::String& text)
{
    juce::MemoryOutputStream decoded;
    // Returning here drops whatever was decoded before the bad character.
    if (!juce::Base64::convertFromBase64(decoded, text))
        return {};
    return decoded.toUTF8();
}
} // namespace

CredentialCache::CredentialCache(sonaro::UserDataProtection protection_,
                                 sonaro::ConfigurationKey::Bytes legacyKey_)
    : protection(std::move(protection_)), legacyKey(legacyKey_)
{
}

CredentialCache CredentialCache::forCurrentUser()
{
    return CredentialCache(sonaro::UserDataProtection::forCurrentUser(), buildLegacyKey());
}

sonaro::ConfigurationKey::Bytes CredentialCache::buildLegacyKey()
{
    // value() throws when the setting is not a readable key, so no cache is ever built with an
    // undefined one.
    return sonaro::ConfigurationKey::fromHex(SONARO_CREDENTIAL_CACHE_KEY).value();
}

juce::String CredentialCache::document(const juce::String& userName, const juce::String& password,
                                       bool autoLogin)
{
    // Base64 has no quotes, "<" or "&", so the values can go into the XML attributes without
    // escaping.
    const auto encode = [](const juce::String& text)
    { return juce::Base64::toBase64(text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><set><item username=\"" + encode(userName) +
           "\" password=\"" + encode(password) + "\" autoLogin=\"" + (autoLogin ? "1" : "0") +
           "\" /></set>";
}

std::optional<CredentialCache::Credentials> CredentialCache::parse(const juce::String& document)
{
    const auto root = sonaro::parseXml(document);
    if (root == nullptr || root->getTagName() != "set")
        return std::nullopt;
    const auto* item = root->getFirstChildElement();
    if (item == nullptr)
        return std::nullopt;
    const auto attribute = [item](int index)
    { return index < item->getNumAttributes() ? item->getAttributeValue(index) : juce::String(); };
    return Credentials{fromBase64(attribute(0)), fromBase64(attribute(1)), attribute(2)};
}

std::optional<juce::String> CredentialCache::open(const juce::MemoryBlock& stored) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(stored.getData());
    // The first form that decrypts settles the matter: if its bytes then turn out not to be text,
    // the legacy key is not tried.
    if (const auto plain = protection.unprotect({bytes, bytes + stored.getSize()}))
        return sonaro::textFromBytes(plain->data(), plain->size());
    if (const auto plain = sonaro::ServiceConfigCipher::decrypt(stored, legacyKey))
        return sonaro::textFromBytes(plain->getData(), plain->getSize());
    return std::nullopt;
}

std::optional<juce::MemoryBlock> CredentialCache::seal(const juce::String& document) const
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(document.toRawUTF8());
    std::vector<std::uint8_t> plain(text, text + document.getNumBytesAsUTF8());
    // The byte count above leaves out the terminator, so the zero byte of the stored form is added
    // by hand: a 100-byte document is sealed as 101 bytes.
    plain.push_back(0);
    const auto sealed = protection.protect(plain);
    if (!sealed)
        return std::nullopt;
    return juce::MemoryBlock(sealed->data(), sealed->size());
}

std::optional<CredentialCache::Credentials> CredentialCache::read(const juce::File& file) const
{
    juce::MemoryBlock stored;
    // The size is tested before loading, so an oversized file is never pulled into memory. Exactly
    // 65536 bytes is still read.
    if (!file.existsAsFile() || file.getSize() > maxFileBytes || !file.loadFileAsData(stored))
        return std::nullopt;
    const auto text = open(stored);
    return text ? parse(*text) : std::nullopt;
}

bool CredentialCache::write(const juce::File& file, const juce::String& userName,
                            const juce::String& password, bool autoLogin) const
{
    // Sealing comes first: without a user key the method returns before the existing file is moved
    // or replaced.
    const auto sealed = seal(document(userName, password, autoLogin));
    if (!sealed)
        return false;
    // A cache this user cannot read (damaged, or sealed with a key that is gone) keeps
    // its bytes beside it rather than being written over.
    if (file.existsAsFile() && file.getSize() > 0 && !read(file))
        sonaro::keepDamagedFile(file);
    return sonaro::replaceFileBytes(file, sealed->getData(), sealed->getSize());
}
