#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace sonaro
{

/** Reading the host's XML files (hot keys, download record, credentials,
    plug-in lists, effect documents) without handing JUCE's parser text it
    cannot take safely.

    JUCE walks a String's UTF-8 assuming it is well formed: a lead byte near
    the end makes it step over the terminating zero. Its XML reader also
    expands DTD entities without limit, may read files a DTD names, loops on a
    processing instruction inside an element, and recurses once per nested
    element. Text comes in through textFromBytes() or readTextFile(), and
    documents go through parseXml(). */

/** UTF-8 bytes up to the first zero byte, a leading byte-order mark dropped,
    or UTF-16 with its byte-order mark; nothing when the UTF-8 is malformed. */
std::optional<juce::String> textFromBytes(const void* data, std::size_t size);

/** A whole file through textFromBytes(); nothing when it is missing, cannot
    be read or holds more than maxBytes. */
std::optional<juce::String> readTextFile(const juce::File& file, std::int64_t maxBytes);

/** How many '<' a document may hold; each may open a nested element. */
constexpr int maxXmlTagOpenings = 8192;

/** The document element of text that has passed textFromBytes(); nullptr
    when it holds a DTD, a processing instruction other than the leading XML
    declaration, more than maxTagOpenings '<', or does not parse. */
std::unique_ptr<juce::XmlElement> parseXml(const juce::String& text,
                                           int maxTagOpenings = maxXmlTagOpenings);

/** False for a document cut short, which JUCE's parser reads without complaint as
    long as the cut falls between elements: the text of a whole document ends, after
    white space, with the closing tag of its root element (or is one empty root
    element). For text parseXml() has accepted. */
bool endsWithRootClosingTag(const juce::String& text);

/** The complete empty-element tags (`<name attribute="…" … />`) found in bytes that
    are no readable document (cut short, partly overwritten), each parsed on its own,
    in file order; at most maxElements. Bytes outside ASCII read as '?', so only
    elements whose text is ASCII come back intact. For keeping what is left of a
    damaged settings file whose items are such tags. */
std::vector<std::unique_ptr<juce::XmlElement>> salvageXmlElements(const void* data, std::size_t size,
                                                                  std::size_t maxElements = 8192);

/** readTextFile() then parseXml(). */
std::unique_ptr<juce::XmlElement> readXmlFile(const juce::File& file, std::int64_t maxBytes);

} // namespace sonaro
