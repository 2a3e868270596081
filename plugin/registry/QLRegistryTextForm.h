#pragma once

#include "runtime/ICommonStream.h"

namespace Tessera
{

class QLRegistry;

/** The text preference file: a comment header, the version line
    `QLREGBASE "01.00"`, then every key as TYPE / { / NAME / VALUE / children / }
    lines, indented two spaces a level, lines ending in CR LF. */
class QLRegistryTextForm
{
public:
    /** Longest line the reader takes, without its line end. */
    static constexpr std::size_t maxLineLength = 1024;

    static CommonResult save(QLRegistry& registry, ICommonStream* stream);
    static CommonResult load(QLRegistry& registry, ICommonStream* stream);
};

} // namespace Tessera
