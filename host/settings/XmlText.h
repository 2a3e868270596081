#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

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

/** readTextFile() then parseXml(). */
std::unique_ptr<juce::XmlElement> readXmlFile(const juce::File& file, std::int64_t maxBytes);

} // namespace sonaro
