/*
 * Maps item names to files in a content folder and hands them out as zip archives. Names pass
 * through itemFile(), which turns a bad one into an empty File that never exists, so callers need
 * no check of their own. Nothing is cached: each call looks at the disk again.
 */
#include "service/Catalogue.h"

namespace
{
juce::String fileExtension(Catalogue::Kind kind)
{
    switch (kind)
    {
        case Catalogue::Kind::sound: return ".mp3";
        case Catalogue::Kind::effect: return ".efx";
        case Catalogue::Kind::plugin: return ".so";
    }
    return {};
}
} // namespace

Catalogue::Catalogue(juce::File contentFolder) : content(std::move(contentFolder)) {}

bool Catalogue::isItemName(const juce::String& name)
{
    if (name.isEmpty() || name.containsChar('\\') || name.containsChar(0))
        return false;
    // Empty parts are kept, so "pack//rain", "pack/" and "/etc" each yield one and are refused.
    // The leading slash matters most, as getChildFile() would take an absolute path as it stands.
    const auto parts = juce::StringArray::fromTokens(name, "/", "");
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    return true;
}

juce::File Catalogue::kindFolder(Kind kind) const
{
    switch (kind)
    {
        case Kind::sound: return content.getChildFile("sound");
        case Kind::effect: return content.getChildFile("effect");
        case Kind::plugin: return content.getChildFile("vst");
    }
    return {};
}

juce::File Catalogue::itemFile(Kind kind, const juce::String& name,
                               const juce::String& extension) const
{
    if (!isItemName(name) || (kind == Kind::plugin && name.containsChar('/')))
        return {};
    // The extension is appended, not replaced, so the name "a.b" becomes "a.b.mp3".
    return kindFolder(kind).getChildFile(name + extension);
}

bool Catalogue::contains(Kind kind, const juce::String& name) const
{
    return itemFile(kind, name, ".zip").existsAsFile() ||
           itemFile(kind, name, fileExtension(kind)).existsAsFile();
}

std::optional<juce::MemoryBlock> Catalogue::archive(Kind kind, const juce::String& name) const
{
    juce::MemoryBlock bytes;
    if (const auto prepared = itemFile(kind, name, ".zip"); prepared.existsAsFile())
    {
        // A prepared archive that cannot be read gives nothing; the item's own file is not tried
        // instead.
        if (!prepared.loadFileAsData(bytes))
            return std::nullopt;
        return bytes;
    }
    const auto file = itemFile(kind, name, fileExtension(kind));
    if (!file.existsAsFile())
        return std::nullopt;
    // Sounds and plug-ins hardly shrink: stored, not deflated.
    juce::ZipFile::Builder builder;
    builder.addFile(file, kind == Kind::effect ? 6 : 0, file.getFileName());
    juce::MemoryOutputStream out(bytes, false);
    if (!builder.writeToStream(out, nullptr))
        return std::nullopt;
    // Trims the block to the bytes written. It must happen before the return, which takes the
    // block while the stream still exists.
    out.flush();
    return bytes;
}

std::optional<juce::String> Catalogue::effectInformation(const juce::String& name) const
{
    // A plug-in list without its effect therefore counts for nothing. The list's text is passed on
    // without being parsed.
    if (!contains(Kind::effect, name))
        return std::nullopt;
    const auto list = itemFile(Kind::effect, name, ".plugins.json");
    return list.existsAsFile() ? list.loadFileAsString() : juce::String("[]");
}

juce::StringArray Catalogue::names(Kind kind) const
{
    const auto folder = kindFolder(kind);
    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*",
                                                           juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto extension = file.getFileExtension();
        if (extension != fileExtension(kind) && extension != ".zip")
            continue;
        // Only the last extension goes, the reverse of itemFile(). An item with both a .zip and
        // its own file gives the same name twice and is listed once.
        const auto name = file.withFileExtension("").getRelativePathFrom(folder);
        // Leaves out names that itemFile() would refuse, such as a plug-in in a subfolder, so a
        // listed item can also be fetched.
        if (isItemName(name) && (kind != Kind::plugin || !name.containsChar('/')))
            found.addIfNotAlreadyThere(name);
    }
    found.sort(false);
    return found;
}
