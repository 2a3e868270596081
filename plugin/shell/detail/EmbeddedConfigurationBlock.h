#pragma once

namespace Tessera::detail
{

/** The start of the plug-in's embedded configuration block (opening tag, content
    area, closing tag, zero byte). The pointer is volatile so that every lookup
    reads the block's bytes as they are in the loaded file, never values the
    compiler folded from the initial text. */
extern const char* volatile embeddedConfigurationText;

} // namespace Tessera::detail
