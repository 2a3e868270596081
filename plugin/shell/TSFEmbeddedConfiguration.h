#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tessera
{

/** The plug-in's embedded configuration text: an opening tag, a content area of
    fixed length holding "key=value," items padded with blanks, and a closing tag.
    The effect reads its names, identity, channel layout and capability answers
    from it; a build or install tool may patch the content in the finished plug-in
    file (see builtIn()).

    Keys are case-sensitive. A key is found only where the character before it is
    neither an ASCII letter nor a digit and the character after it is '='; its
    value runs up to the next ',' or '<'. Every lookup answers whether the key was
    found and writes the out-value only then. */
class TSFEmbeddedConfiguration
{
public:
    static constexpr std::string_view openingTag = "<EmbeddedPluginConfiguration>";
    static constexpr std::string_view closingTag = "</EmbeddedPluginConfiguration>";
    static constexpr std::size_t contentLength = 1413;
    /** Both tags, the content area and the terminating zero. */
    static constexpr std::size_t blockLength =
        openingTag.size() + contentLength + closingTag.size() + 1;

    /** A configuration over a copy of text, which ends at its first zero byte. */
    explicit TSFEmbeddedConfiguration(std::string_view text);

    /** The configuration carried by this plug-in binary, read through a pointer so
        that a patched file is read as patched. */
    static TSFEmbeddedConfiguration builtIn();

    bool lookUpEmbeddedString(std::string_view key, std::string& out) const;
    /** The value read as a decimal integer (an unreadable value gives 0; values
        beyond the 32-bit range are held at its ends). */
    bool lookUpEmbeddedInt(std::string_view key, std::int32_t& out) const;
    /** A value of exactly four characters as a four-character code, the first
        character the most significant byte. */
    bool lookUpEmbeddedFourCC(std::string_view key, std::uint32_t& out) const;

    /** The diagnostic composed by the last failed lookup; never shown to the user
        or the host. */
    const std::string& lastDiagnostic() const { return diagnostic; }
    std::string_view text() const { return configuration; }

private:
    std::string configuration;
    mutable std::string diagnostic;
};

} // namespace Tessera
