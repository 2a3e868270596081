/*
 * Brings text and byte writes down to one whole-file replacement, making the parent folder first.
 */
#include "settings/WholeTextFile.h"

#include "common/WholeFile.h"

#include <string_view>

namespace sonaro
{

bool replaceFileBytes(const juce::File& file, const void* data, size_t size)
{
    if (!file.getParentDirectory().createDirectory())
        return false;
    const std::string path = file.getFullPathName().toStdString();
    constexpr unsigned mode = 0644;
    return Tessera::Platform::replaceWholeFile(path, std::string_view(static_cast<const char*>(data), size), mode);
}

bool replaceTextFile(const juce::File& file, const juce::String& text)
{
    // The byte count leaves out the terminating zero, so none ends up in the file.
    return replaceFileBytes(file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

} // namespace sonaro
