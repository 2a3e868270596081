#include "soundpad/HotkeyFile.h"

#include "settings/XmlText.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace sonaro
{
namespace
{

constexpr const char* header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<hotkey>\r\n";
constexpr const char* footer = "</hotkey>";

/** The integer JUCE's String::getIntValue reads (white space skipped, an
    optional "-", decimal digits, wrapping at 32 bits), computed without its
    signed overflow. */
int leadingInteger(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    std::uint32_t value = 0;
    for (juce::juce_wchar c = p.getAndAdvance(); c >= '0' && c <= '9'; c = p.getAndAdvance())
        value = value * 10u + static_cast<std::uint32_t>(c - '0');

    return static_cast<int>(negative ? 0u - value : value);
}

} // namespace

juce::String encodeSoundPath(const juce::String& soundPath)
{
    const juce::MemoryBlock bytes(soundPath.toRawUTF8(), soundPath.getNumBytesAsUTF8());
    return bytes.toBase64Encoding();
}

juce::String decodeSoundPath(const juce::String& encoded)
{
    const int dot = encoded.indexOfChar('.');
    if (dot < 0)
        return {};

    // MemoryBlock::fromBase64Encoding allocates the byte count written before
    // the dot, whatever follows: a negative count asks for about 2^64 bytes
    // and a large one for up to 2 GB. Bytes beyond those the characters can
    // fill stay zero and end the text anyway, so capping the count at what
    // the characters hold gives the same sound path without the allocation.
    const int count = leadingInteger(encoded.substring(0, dot));
    if (count < 0)
        return {};
    const juce::String data = encoded.substring(dot + 1);
    const std::int64_t fillable = (static_cast<std::int64_t>(data.length()) * 6 + 7) / 8;
    const auto capped = static_cast<int>(std::min<std::int64_t>(count, fillable));

    juce::MemoryBlock bytes;
    if (!bytes.fromBase64Encoding(juce::String(capped) + "." + data))
        return {};

    // JUCE strings hold UTF-8 and trust it: malformed bytes give a string
    // whose length disagrees with its bytes. Decode leniently by hand (a
    // malformed sequence gives one character, surrogates and values past
    // U+10FFFF give U+FFFD) and build the string from the characters. Zero
    // bytes after the data stop a sequence cut short inside the block.
    const size_t size = bytes.getSize();
    bytes.setSize(size + 4, true);
    const auto* begin = static_cast<const char*>(bytes.getData());
    std::vector<juce::juce_wchar> characters;
    for (juce::CharPointer_UTF8 p(begin); p.getAddress() < begin + size;)
    {
        juce::juce_wchar c = p.getAndAdvance();
        if (c == 0)
            break;
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            c = 0xfffd;
        characters.push_back(c);
    }
    characters.push_back(0);
    return juce::String(juce::CharPointer_UTF32(characters.data()));
}

int parseKeyCode(const juce::String& text)
{
    return leadingInteger(text);
}

juce::String hotkeyFileText(const HotkeyEntries& entries)
{
    juce::String text(header);
    for (const auto& [code, soundPath] : entries)
    {
        text << "<item\r\n"
             << " file=\"" << encodeSoundPath(soundPath) << "\" \r\n"
             << " key=\"" << juce::String(code) << "\" \r\n"
             << " />\r\n";
    }
    text << footer;
    return text;
}

HotkeyEntries parseHotkeyFile(const juce::String& text)
{
    return parseHotkeyDocument(text).value_or(HotkeyEntries());
}

std::optional<HotkeyEntries> parseHotkeyDocument(const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > static_cast<size_t>(maxHotkeyFileBytes))
        return std::nullopt;
    const std::unique_ptr<juce::XmlElement> root = parseXml(text);
    if (root == nullptr)
        return std::nullopt;

    HotkeyEntries entries;
    for (const auto* item : root->getChildIterator())
    {
        if (item->isTextElement())
            continue;
        // By position: a missing attribute reads as "".
        entries.emplace_back(parseKeyCode(item->getAttributeValue(1)),
                             decodeSoundPath(item->getAttributeValue(0)));
    }
    return entries;
}

} // namespace sonaro
