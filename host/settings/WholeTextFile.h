#pragma once

#include <juce_core/juce_core.h>

namespace sonaro
{

/** Replaces a settings file whole with the UTF-8 bytes of `text` (no byte-order mark,
    no line-end conversion): the bytes go to a temporary file beside it, flushed to
    the disk, which is then renamed over it, so a crash leaves the old file or the new
    one, never half of one. The folder is made when missing; the file is rw-r--r--.
    False, with the old file as it was,
    on failure. Any thread; callers serialise writes of one file. */
bool replaceTextFile(const juce::File& file, const juce::String& text);

/** The same for bytes. */
bool replaceFileBytes(const juce::File& file, const void* data, size_t size);

} // namespace sonaro
