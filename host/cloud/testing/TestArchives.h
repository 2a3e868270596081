#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace sonaro::testing
{

/** One entry of a test archive: its stored name, its contents and whether it
    is marked as a symbolic link (the contents then being the link's target). */
struct ArchiveEntry
{
    juce::String name;
    juce::String contents;
    bool link = false;
    int compressionLevel = 0;
};

/** A ZIP archive of the entries, in order, made with JUCE's builder; link
    entries get the Unix link type in their central-directory attributes. */
inline juce::MemoryBlock makeArchive(const std::vector<ArchiveEntry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& entry : entries)
        builder.addEntry(new juce::MemoryInputStream(entry.contents.toRawUTF8(),
                                                     entry.contents.getNumBytesAsUTF8(), true),
                         entry.compressionLevel, entry.name, juce::Time::getCurrentTime());
    juce::MemoryBlock zip;
    {
        juce::MemoryOutputStream out(zip, false);
        builder.writeToStream(out, nullptr);
    }
    auto* bytes = static_cast<juce::uint8*>(zip.getData());
    std::size_t index = 0;
    for (std::size_t at = 0; at + 46 <= zip.getSize(); ++at)
    {
        if (juce::ByteOrder::littleEndianInt(bytes + at) != 0x02014b50)
            continue;
        if (index < entries.size() && entries[index].link)
        {
            const juce::uint32 linkType = 0xA1FFu << 16;
            for (int b = 0; b < 4; ++b)
                bytes[at + 38 + size_t(b)] = juce::uint8(linkType >> (8 * b));
        }
        ++index;
    }
    return zip;
}

} // namespace sonaro::testing
