#include "cloud/CredentialCache.h"

#include "cloud/ServiceConfigCipher.h"

#include <memory>

namespace
{
juce::String fromBase64(const juce::String& text)
{
    juce::MemoryOutputStream decoded;
    if (!juce::Base64::convertFromBase64(decoded, text))
        return {};
    return decoded.toUTF8();
}

/** The text up to the first zero byte, as UTF-8. */
juce::String documentText(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    std::size_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    return juce::String::fromUTF8(bytes, static_cast<int>(length));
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
    return sonaro::ConfigurationKey::fromHex(SONARO_CREDENTIAL_CACHE_KEY).value();
}

juce::String CredentialCache::document(const juce::String& userName, const juce::String& password,
                                       bool autoLogin)
{
    const auto encode = [](const juce::String& text)
    { return juce::Base64::toBase64(text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><set><item username=\"" + encode(userName) +
           "\" password=\"" + encode(password) + "\" autoLogin=\"" + (autoLogin ? "1" : "0") +
           "\" /></set>";
}

std::optional<CredentialCache::Credentials> CredentialCache::parse(const juce::String& document)
{
    const auto root = juce::parseXML(document);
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
    if (const auto plain = protection.unprotect({bytes, bytes + stored.getSize()}))
        return documentText(plain->data(), plain->size());
    if (const auto plain = sonaro::ServiceConfigCipher::decrypt(stored, legacyKey))
        return documentText(plain->getData(), plain->getSize());
    return std::nullopt;
}

std::optional<juce::MemoryBlock> CredentialCache::seal(const juce::String& document) const
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(document.toRawUTF8());
    std::vector<std::uint8_t> plain(text, text + document.getNumBytesAsUTF8());
    plain.push_back(0);
    const auto sealed = protection.protect(plain);
    if (!sealed)
        return std::nullopt;
    return juce::MemoryBlock(sealed->data(), sealed->size());
}

std::optional<CredentialCache::Credentials> CredentialCache::read(const juce::File& file) const
{
    juce::MemoryBlock stored;
    if (!file.existsAsFile() || file.getSize() > maxFileBytes || !file.loadFileAsData(stored))
        return std::nullopt;
    const auto text = open(stored);
    return text ? parse(*text) : std::nullopt;
}

bool CredentialCache::write(const juce::File& file, const juce::String& userName,
                            const juce::String& password, bool autoLogin) const
{
    const auto sealed = seal(document(userName, password, autoLogin));
    if (!sealed)
        return false;
    file.deleteFile();
    return file.replaceWithData(sealed->getData(), sealed->getSize());
}
