/*
 * Locates the configuration block in a plug-in's bytes and reads or overwrites its fixed-size
 * content in memory; loading and saving the file is left to the caller. Both directions rest on
 * findContent: searchRange narrows the bytes to the block's section when it can, then the tags are
 * matched at their exact distance. Reading and writing go ahead only when exactly one match is
 * found.
 */
#include "shell/tools/TSFConfigurationPatch.h"

#include "shell/TSFEmbeddedConfiguration.h"

#include <algorithm>

namespace Tessera
{
namespace
{

using Config = TSFEmbeddedConfiguration;

// The length test comes first, so a position near or past the end gives false instead of a read
// beyond the file. Both sides compare as unsigned bytes, since char may be signed.
bool matchesAt(const std::vector<std::uint8_t>& file, std::size_t at, std::string_view text)
{
    return at + text.size() <= file.size() &&
           std::equal(text.begin(), text.end(), file.begin() + std::ptrdiff_t(at),
                      [](char c, std::uint8_t b) { return std::uint8_t(c) == b; });
}

// Goes from the last byte down, so the bytes 34 12 give 0x1234. There is no bounds check here: the
// caller must know that at + size fits in the file.
std::uint64_t little(const std::vector<std::uint8_t>& file, std::size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | file[at + std::size_t(i)];
    return value;
}

/** The byte range of the block's own section in a 64-bit little-endian ELF file
    (debug information may hold a second copy of the initial block); the whole file
    for anything else. Every offset is checked against the file's size. */
std::pair<std::size_t, std::size_t> searchRange(const std::vector<std::uint8_t>& file)
{
    const std::pair<std::size_t, std::size_t> whole{0, file.size()};
    const std::uint8_t magic[] = {0x7F, 'E', 'L', 'F', 2, 1};
    // The 64-byte minimum covers the fixed header offsets read below, the last of which ends at
    // 0x3E + 2 = 64.
    if (file.size() < 64 || !std::equal(magic, magic + 6, file.begin()))
        return whole;
    const std::uint64_t tableOffset = little(file, 0x28, 8);
    const std::uint64_t entrySize = little(file, 0x3A, 2);
    const std::uint64_t count = little(file, 0x3C, 2);
    const std::uint64_t namesIndex = little(file, 0x3E, 2);
    const auto entryAt = [&](std::uint64_t i)
    {
        return tableOffset + i * entrySize;
    };
    // Testing tableOffset first keeps the subtraction from wrapping, and the product of two 16-bit
    // values can't overflow. Entries of at least 64 bytes cover the fields read from them, which
    // end at 0x28.
    if (entrySize < 64 || namesIndex >= count || tableOffset > file.size() ||
        count * entrySize > file.size() - tableOffset)
        return whole;
    const std::uint64_t namesOffset = little(file, std::size_t(entryAt(namesIndex)) + 0x18, 8);
    const std::string_view wanted = ".tsf_embedded_config";
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const std::size_t entry = std::size_t(entryAt(i));
        const std::uint64_t name = namesOffset + little(file, entry, 4);
        const std::uint64_t start = little(file, entry + 0x18, 8);
        const std::uint64_t size = little(file, entry + 0x20, 8);
        // The zero after the name is needed too, or a longer section name with the same beginning
        // would match.
        if (name > file.size() || wanted.size() + 1 > file.size() - name ||
            !matchesAt(file, std::size_t(name), wanted) || file[std::size_t(name + wanted.size())])
            continue;
        if (start <= file.size() && size <= file.size() - start)
            return {std::size_t(start), std::size_t(start + size)};
    }
    return whole;
}

} // namespace

TSFConfigurationPatch::Status
TSFConfigurationPatch::findContent(const std::vector<std::uint8_t>& file, std::size_t& offset)
{
    const std::string_view open = Config::openingTag;
    const auto [first, last] = searchRange(file);
    const auto end = file.begin() + std::ptrdiff_t(last);
    std::size_t found = 0;
    auto from = file.begin() + std::ptrdiff_t(first);
    while (true)
    {
        const auto at = std::search(from, end, open.begin(), open.end(),
                                    [](std::uint8_t b, char c) { return b == std::uint8_t(c); });
        if (at == end)
            break;
        const std::size_t start = std::size_t(at - file.begin());
        const std::size_t closing = start + open.size() + Config::contentLength;
        const std::size_t zero = closing + Config::closingTag.size();
        if (matchesAt(file, closing, Config::closingTag) && zero < file.size() && file[zero] == 0)
        {
            if (++found > 1)
                return Status::ambiguous;
            offset = start + open.size();
        }
        // One step on, not a whole block: the real block can begin within the span measured from a
        // stray opening tag.
        from = at + 1;
    }
    return found == 1 ? Status::ok : Status::notFound;
}

TSFConfigurationPatch::Status
TSFConfigurationPatch::readContent(const std::vector<std::uint8_t>& file, std::string& content)
{
    std::size_t offset = 0;
    const Status status = findContent(file, offset);
    if (status != Status::ok)
        return status;
    content.assign(file.begin() + std::ptrdiff_t(offset),
                   file.begin() + std::ptrdiff_t(offset + Config::contentLength));
    // For an all-blank area npos + 1 wraps to 0, and the text becomes empty.
    content.erase(content.find_last_not_of(' ') + 1);
    return Status::ok;
}

TSFConfigurationPatch::Status TSFConfigurationPatch::writeContent(std::vector<std::uint8_t>& file,
                                                                  std::string_view content)
{
    // The checks and the search precede the first change, so a refused write leaves the bytes as
    // they were.
    if (content.size() > Config::contentLength)
        return Status::tooLong;
    // '<' would end a value early and could fake the closing tag.
    if (std::any_of(content.begin(), content.end(),
                    [](char c) { return c == '<' || std::uint8_t(c) < 0x20 || c == 0x7F; }))
        return Status::badContent;
    std::size_t offset = 0;
    const Status status = findContent(file, offset);
    if (status != Status::ok)
        return status;
    // Filling the whole area removes the rest of a longer old content and keeps the file's length.
    for (std::size_t i = 0; i < Config::contentLength; ++i)
        file[offset + i] = i < content.size() ? std::uint8_t(content[i]) : std::uint8_t(' ');
    return Status::ok;
}

const char* TSFConfigurationPatch::describe(Status status)
{
    switch (status)
    {
    case Status::ok:
        return "ok";
    case Status::notFound:
        return "no embedded configuration block in the file";
    case Status::ambiguous:
        return "more than one embedded configuration block in the file";
    case Status::tooLong:
        return "the content is longer than the content area (1413 characters)";
    case Status::badContent:
        return "the content holds '<' or a control character";
    }
    return "unknown";
}

} // namespace Tessera
