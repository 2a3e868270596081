/*
 * Takes settings files from raw bytes to an XML tree in guarded steps. readTextFile() bounds the
 * size and hands the bytes to textFromBytes(), which picks the encoding by byte-order mark and
 * checks it; parseXml() then looks for the constructs it refuses before JUCE's parser sees the
 * text. A refusal at one step comes back as nullopt or nullptr and ends the chain. For damaged
 * files, salvageXmlElements() goes round the decoding and gives parseXml() one tag at a time.
 */
#include "settings/XmlText.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace sonaro
{
namespace
{
bool startsWith(const std::uint8_t* bytes, std::size_t size, std::initializer_list<std::uint8_t> mark)
{
    return size >= mark.size() && std::equal(mark.begin(), mark.end(), bytes);
}

/** UTF-16 text in the given byte order, or nothing when it is not well formed. */
std::optional<juce::String> fromUtf16(const std::uint8_t* bytes, std::size_t size, bool bigEndian)
{
    // The loop reads bytes in pairs without checking for the second one, so an odd size has to be
    // turned away first.
    if (size % 2 != 0)
        return std::nullopt;
    std::vector<juce::juce_wchar> chars;
    for (std::size_t i = 0; i < size; i += 2)
    {
        const auto unit = bigEndian ? std::uint32_t(bytes[i] << 8 | bytes[i + 1])
                                    : std::uint32_t(bytes[i + 1] << 8 | bytes[i]);
        // A zero unit ends the text, as a zero byte does in UTF-8; what follows it is not checked.
        if (unit == 0)
            break;
        // The size test makes sure that the second unit is there. A high surrogate at the very end
        // falls through to the lone-surrogate test below and is refused.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size)
        {
            const auto next = bigEndian ? std::uint32_t(bytes[i + 2] << 8 | bytes[i + 3])
                                        : std::uint32_t(bytes[i + 3] << 8 | bytes[i + 2]);
            if (next < 0xDC00 || next > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits above the base 0x10000: 0xD83D and 0xDE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            chars.push_back(juce::juce_wchar(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
            // With the loop's own step this passes all four bytes of the pair.
            i += 2;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return std::nullopt;
        chars.push_back(juce::juce_wchar(unit));
    }
    // CharPointer_UTF32 carries no length and reads up to a zero, so the vector must end with one.
    chars.push_back(0);
    return juce::String(juce::CharPointer_UTF32(chars.data()));
}
} // namespace

std::optional<juce::String> textFromBytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size == 0)
        return juce::String();
    if (startsWith(bytes, size, {0xFF, 0xFE}))
        return fromUtf16(bytes + 2, size - 2, false);
    if (startsWith(bytes, size, {0xFE, 0xFF}))
        return fromUtf16(bytes + 2, size - 2, true);
    if (startsWith(bytes, size, {0xEF, 0xBB, 0xBF}))
    {
        bytes += 3;
        size -= 3;
    }
    std::size_t length = 0;
    // The data need not hold a zero, so the size bounds the search.
    while (length < size && bytes[length] != 0)
        ++length;
    // JUCE takes the length as an int, and the casts below would change a larger one.
    if (length > std::size_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(bytes);
    if (!juce::CharPointer_UTF8::isValidString(text, int(length)))
        return std::nullopt;
    return juce::String::fromUTF8(text, int(length));
}

std::optional<juce::String> readTextFile(const juce::File& file, std::int64_t maxBytes)
{
    juce::FileInputStream in(file);
    if (!in.openedOk() || in.getTotalLength() > maxBytes)
        return std::nullopt;
    // One byte past the limit, so that a file grown since the size check is
    // refused too.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock(bytes, juce::int64(maxBytes) + 1);
    if (juce::int64(bytes.getSize()) > maxBytes)
        return std::nullopt;
    return textFromBytes(bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parseXml(const juce::String& text, int maxTagOpenings)
{
    // The whole text is searched, so these characters refuse a document even inside a comment or
    // an attribute value.
    if (text.isEmpty() || text.containsIgnoreCase("<!DOCTYPE"))
        return nullptr;
    const int firstInstruction = text.indexOf("<?");
    if (firstInstruction >= 0)
    {
        if (text.substring(0, firstInstruction).trim().isNotEmpty() ||
            !text.substring(firstInstruction).startsWith("<?xml"))
            return nullptr;
        const int declarationEnd = text.indexOf(firstInstruction, "?>");
        if (declarationEnd < 0 || text.indexOf(declarationEnd + 2, "<?") >= 0)
            return nullptr;
    }
    // Closing tags count too: "<a><b/></a>" holds three '<' and passes a limit of 3 but not of 2.
    // As each nested element needs its own '<', this also bounds the parser's recursion.
    int openings = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p == '<' && ++openings > maxTagOpenings)
            return nullptr;

    juce::XmlDocument document(text);
    return document.getDocumentElement();
}

bool endsWithRootClosingTag(const juce::String& text)
{
    // The root's start tag: the first '<' followed by a letter (declarations and
    // comments start with '?' and '!').
    int start = text.indexOfChar('<');
    while (start >= 0 && !juce::CharacterFunctions::isLetter(text[start + 1]))
        start = text.indexOfChar(start + 1, '<');
    if (start < 0)
        return false;
    int nameEnd = start + 1;
    while (nameEnd < text.length() && !juce::CharacterFunctions::isWhitespace(text[nameEnd])
           && text[nameEnd] != '/' && text[nameEnd] != '>')
        ++nameEnd;
    const auto name = text.substring(start + 1, nameEnd);

    // Either ending marks a whole document. In "<set/>" the first '>' is at 5, the last index, so
    // the root closes itself; in "<a><b/>" it is at 2 and not at 6, so the text counts as cut
    // short.
    const auto trimmed = text.trimEnd();
    if (trimmed.endsWith("</" + name + ">"))
        return true;
    // An empty root: its start tag closes itself and ends the text.
    return trimmed.endsWith("/>") && text.indexOfChar(start, '>') == trimmed.length() - 1;
}

std::vector<std::unique_ptr<juce::XmlElement>> salvageXmlElements(const void* data, std::size_t size,
                                                                  std::size_t maxElements)
{
    // One element of ours is far shorter; a longer run is no element worth keeping.
    constexpr std::size_t maxElementBytes = 64 * 1024;
    if (data == nullptr || size == 0)
        return {};
    std::string text(static_cast<const char*>(data), size);
    // Testing both ends catches bytes from 0x80 up whether char is signed or not. Zeros go too, so
    // parseXml() gets plain ASCII without textFromBytes().
    for (auto& c : text)
        if (c <= 0 || c > 0x7e)
            c = '?';

    std::vector<std::unique_ptr<juce::XmlElement>> elements;
    std::size_t at = 0;
    while (elements.size() < maxElements && (at = text.find('<', at)) != std::string::npos)
    {
        const auto end = text.find_first_of("<>", at + 1);
        if (end == std::string::npos)
            break;
        const bool isTag = text[end] == '>' && end - at <= maxElementBytes && text[end - 1] == '/'
                           && std::isalpha((unsigned char) text[at + 1]);
        if (isTag)
            if (auto element = parseXml(juce::String(text.data() + at, end + 1 - at)))
                elements.push_back(std::move(element));
        // A '<' met before a '>' starts a new tag and must not be skipped: in "<a b<c/>" the
        // search goes on at the second '<' and keeps <c/>.
        at = text[end] == '<' ? end : end + 1;
    }
    return elements;
}

std::unique_ptr<juce::XmlElement> readXmlFile(const juce::File& file, std::int64_t maxBytes)
{
    // A null result does not tell an unreadable file from one that was refused or did not parse.
    const auto text = readTextFile(file, maxBytes);
    return text ? parseXml(*text) : nullptr;
}

} // namespace sonaro
