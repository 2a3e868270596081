#pragma once

#include "cloud/ConfigurationKey.h"
#include "platform/UserDataProtection.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The credential cache "sound_cache.data" beside the program: the user name
    and password of the last web login and whether to log in by itself at
    the next start.

    The document is one line of XML:
    <?xml version="1.0" encoding="UTF-8"?><set><item username="U" password="P" autoLogin="A" /></set>
    with U and P the standard Base64 of the UTF-8 texts and A "1" or "0". It
    is read by position: the root must be named "set"; its first child's first,
    second and third attributes are the user name, password and flag, whatever
    their names.

    Stored forms: written as the document and one zero byte in the user's
    protected form (UserDataProtection); read in that form, or else in the
    legacy form of earlier versions (the same bytes, Blowfish-encrypted like
    elf_cache.data with the legacy key, a setting of the build). */
class CredentialCache
{
public:
    struct Credentials
    {
        juce::String userName;
        juce::String password;
        juce::String autoLogin; ///< the third attribute as it is: "1" asks for the login
    };

    /** Larger files are no cache of ours and are not read. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    CredentialCache(sonaro::UserDataProtection protection,
                    sonaro::ConfigurationKey::Bytes legacyKey);
    /** The current user's protection and the build's legacy key. */
    static CredentialCache forCurrentUser();
    /** The build's legacy Blowfish key (SONARO_CREDENTIAL_CACHE_KEY). */
    static sonaro::ConfigurationKey::Bytes buildLegacyKey();

    static juce::String document(const juce::String& userName, const juce::String& password,
                                 bool autoLogin);
    /** The credentials of a document; nothing without a root "set" with a
        child. A missing attribute, or one that is not valid Base64, gives an
        empty text. */
    static std::optional<Credentials> parse(const juce::String& document);

    /** The document of a stored file (either form); nothing when neither opens it. */
    std::optional<juce::String> open(const juce::MemoryBlock& stored) const;
    /** The protected form of a document; nothing when there is no user key. */
    std::optional<juce::MemoryBlock> seal(const juce::String& document) const;

    std::optional<Credentials> read(const juce::File& file) const;
    /** Replaces the file whole with the protected form; false when it could not. */
    bool write(const juce::File& file, const juce::String& userName, const juce::String& password,
               bool autoLogin) const;

private:
    sonaro::UserDataProtection protection;
    sonaro::ConfigurationKey::Bytes legacyKey;
};
