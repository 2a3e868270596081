#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tessera
{

/** Finds the embedded configuration block in the bytes of a built plug-in file (the
    opening tag, exactly the content length later the closing tag and a zero byte),
    inside the block's own ELF section when the file has one (debug information may
    hold a copy of the initial block), and reads or replaces its content area. */
class TSFConfigurationPatch
{
public:
    enum class Status
    {
        ok,
        notFound,  ///< no block in the file
        ambiguous, ///< more than one block: the file is not patched blindly
        tooLong,   ///< content longer than the content area
        badContent ///< '<', a zero byte or a control character in the content
    };

    /** Offset of the content area, or the reason there is none. */
    static Status findContent(const std::vector<std::uint8_t>& file, std::size_t& offset);
    /** The content area without its padding blanks. */
    static Status readContent(const std::vector<std::uint8_t>& file, std::string& content);
    /** Writes content and pads it with blanks to the content length. */
    static Status writeContent(std::vector<std::uint8_t>& file, std::string_view content);
    static const char* describe(Status status);
};

} // namespace Tessera
