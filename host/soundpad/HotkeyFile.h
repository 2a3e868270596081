#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace sonaro
{

/** Bindings of key code to sound path, in table iteration order. */
using HotkeyEntries = std::vector<std::pair<int, juce::String>>;

/** Texts longer than this (in bytes) are not hotkey files: reading one
    yields no bindings. A binding takes well under 200 bytes, so 4 MiB holds
    tens of thousands, far more than there are keys to bind. */
inline constexpr int maxHotkeyFileBytes = 4 * 1024 * 1024;

/** The whole text of hotkey.xml, byte for byte as the program has always
    written it (CR LF line ends, no line break after the footer):

        <?xml version="1.0" encoding="UTF-8"?>
        <hotkey>
        <item
         file="ENCODED-SOUND-PATH"
         key="KEY-CODE"
         />
        </hotkey>

    ENCODED-SOUND-PATH is juce::MemoryBlock::toBase64Encoding of the path's
    UTF-8 bytes (JUCE's own "length.characters" form); KEY-CODE is signed
    decimal. Write its UTF-8 bytes as they are (no BOM, no line-end
    conversion). Any thread. */
juce::String hotkeyFileText(const HotkeyEntries& entries);

/** The bindings in a hotkey file's text, in document order (the caller
    lets a later one with the same key code win). Attributes are taken by
    position, whatever their names: the first attribute is the encoded sound
    path (undecodable → empty path), the second the key code (leading
    decimal digits with an optional "-", else 0; missing attributes count as
    empty). Every child element of the root counts, whatever its tag; the
    root's tag is not tested. A missing, empty or not well-formed text yields
    no bindings; so does, to keep JUCE's recursive reader safe, one that is
    too long (maxHotkeyFileBytes), holds more than 8192 "<", a document type
    declaration or a processing instruction other than the leading XML
    declaration (the program writes none of those). Never throws. Any
    thread. */
HotkeyEntries parseHotkeyFile(const juce::String& text);

/** As parseHotkeyFile, telling apart a text that is no hotkey document
    (nothing) from a document without bindings (an empty list). */
std::optional<HotkeyEntries> parseHotkeyDocument(const juce::String& text);

/** The sound path encoded the way hotkey.xml stores it. */
juce::String encodeSoundPath(const juce::String& soundPath);

/** The sound path back from its stored form; empty when the text cannot be
    decoded. Safe for any text (a huge length prefix allocates nothing). */
juce::String decodeSoundPath(const juce::String& encoded);

/** The key code of a stored key text: leading decimal digits, optionally
    after a "-", kept to 32 bits; 0 when there are none. */
int parseKeyCode(const juce::String& text);

} // namespace sonaro
