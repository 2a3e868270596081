#include "shell/tools/TSFConfigurationPatch.h"

#include "shell/TSFEmbeddedConfiguration.h"

#include <algorithm>

namespace Tessera
{
namespace
{

using Config = TSFEmbeddedConfiguration;

bool matchesAt(const std::vector<std::uint8_t>& file, std::size_t at, std::string_view text)
{
    return at + text.size() <= file.size() &&
           std::equal(text.begin(), text.end(), file.begin() + std::ptrdiff_t(at),
                      [](char c, std::uint8_t b) { return std::uint8_t(c) == b; });
}

} // namespace

TSFConfigurationPatch::Status TSFConfigurationPatch::findContent(
    const std::vector<std::uint8_t>& file, std::size_t& offset)
{
    const std::string_view open = Config::openingTag;
    std::size_t found = 0;
    auto from = file.begin();
    while (true)
    {
        const auto at = std::search(from, file.end(), open.begin(), open.end(),
                                    [](std::uint8_t b, char c) { return b == std::uint8_t(c); });
        if (at == file.end())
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
        from = at + 1;
    }
    return found == 1 ? Status::ok : Status::notFound;
}

TSFConfigurationPatch::Status TSFConfigurationPatch::readContent(
    const std::vector<std::uint8_t>& file, std::string& content)
{
    std::size_t offset = 0;
    const Status status = findContent(file, offset);
    if (status != Status::ok)
        return status;
    content.assign(file.begin() + std::ptrdiff_t(offset),
                   file.begin() + std::ptrdiff_t(offset + Config::contentLength));
    content.erase(content.find_last_not_of(' ') + 1);
    return Status::ok;
}

TSFConfigurationPatch::Status TSFConfigurationPatch::writeContent(std::vector<std::uint8_t>& file,
                                                                  std::string_view content)
{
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
    for (std::size_t i = 0; i < Config::contentLength; ++i)
        file[offset + i] = i < content.size() ? std::uint8_t(content[i]) : std::uint8_t(' ');
    return Status::ok;
}

const char* TSFConfigurationPatch::describe(Status status)
{
    switch (status)
    {
    case Status::ok: return "ok";
    case Status::notFound: return "no embedded configuration block in the file";
    case Status::ambiguous: return "more than one embedded configuration block in the file";
    case Status::tooLong: return "the content is longer than the content area (1413 characters)";
    case Status::badContent: return "the content holds '<' or a control character";
    }
    return "unknown";
}

} // namespace Tessera
