#pragma once

#include "runtime/CommonString.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace Tessera
{

/** Four-character file types and the file-name extensions (without the dot)
    that stand for them. One map serves the whole process (shared()); it starts
    with "TEXT" → "txt". Safe to use from any thread. */
class CommonFileTypeMap
{
public:
    /** A map holding only the default entries. */
    CommonFileTypeMap();

    /** The process-wide map used by file specifications and file dialogs. */
    static CommonFileTypeMap& shared();

    /** Maps type to extension, replacing an earlier extension of that type.
        Answers the extension it had before (empty when it had none), so a caller
        that changes a mapping for a while can put it back. */
    CommonString registerType(std::uint32_t type, std::string_view extension);
    /** Forgets the type; answers whether it was there. */
    bool removeType(std::uint32_t type);

    /** The extension of type, or an empty string. */
    CommonString extensionOf(std::uint32_t type) const;
    /** The type that extension stands for (ASCII letters compared regardless of
        case, as on the file systems the files are exchanged with), or 0. When
        several types share an extension the one registered first wins. */
    std::uint32_t typeOf(std::string_view extension) const;

private:
    struct Entry
    {
        std::uint32_t type;
        CommonString extension;
    };

    mutable std::mutex guard;
    std::vector<Entry> entries; // in registration order
};

} // namespace Tessera
