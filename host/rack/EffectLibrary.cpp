/*
 * Maps category and effect names to folders and files, and lists, creates and deletes them.
 * Nothing is cached, so each call reflects the disk at that moment.
 */
#include "rack/EffectLibrary.h"

#include "platform/FileCreationTime.h"

#include <algorithm>

namespace sonaro
{

namespace
{
juce::StringArray namesByCreation(juce::Array<juce::File> files, bool withoutExtension)
{
    std::vector<std::pair<std::int64_t, juce::File>> dated;
    // The creation time is read once per file, before sorting. A file whose time can't be read
    // counts as 0 and so comes before those with later dates.
    for (const auto& file : files)
        dated.emplace_back(fileCreationTimeMs(file.getFullPathName().toStdString()).value_or(0), file);
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to the file name, which keeps the order independent of how the
        // folder was scanned.
        return a.first != b.first ? a.first < b.first : a.second.getFileName() < b.second.getFileName();
    });
    juce::StringArray names;
    for (const auto& [time, file] : dated)
        names.add(withoutExtension ? file.getFileNameWithoutExtension() : file.getFileName());
    return names;
}
} // namespace

EffectLibrary::EffectLibrary(juce::File folder) : effectFolder(std::move(folder)) {}

bool EffectLibrary::isPlainName(const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsAnyOf("/\\")
           && !name.containsChar(0);
}

juce::StringArray EffectLibrary::categories() const
{
    return namesByCreation(effectFolder.findChildFiles(juce::File::findDirectories, false), false);
}

juce::StringArray EffectLibrary::effects(const juce::String& category) const
{
    if (!isPlainName(category))
        return {};
    return namesByCreation(effectFolder.getChildFile(category).findChildFiles(juce::File::findFiles, false, "*.efx"),
                           true);
}

juce::File EffectLibrary::fileFor(const juce::String& categoryAndName) const
{
    // Split at the first slash: "Rock/Lead" gives Rock/Lead.efx, while "Rock/a/b" is refused for
    // the slash left in its name. Without a slash the name is empty and an empty File is returned.
    const auto category = categoryAndName.upToFirstOccurrenceOf("/", false, false);
    const auto name = categoryAndName.fromFirstOccurrenceOf("/", false, false);
    if (!isPlainName(category) || !isPlainName(name))
        return {};
    return effectFolder.getChildFile(category).getChildFile(name + ".efx");
}

bool EffectLibrary::addCategory(const juce::String& name) const
{
    const auto trimmed = name.trim();
    return isPlainName(trimmed) && effectFolder.getChildFile(trimmed).createDirectory().wasOk();
}

bool EffectLibrary::deleteCategory(const juce::String& name) const
{
    // The name test must come first: an empty name would resolve to the library folder itself and
    // ".." to its parent, and the deletion is recursive.
    return isPlainName(name) && effectFolder.getChildFile(name).deleteRecursively();
}

bool EffectLibrary::deleteEffect(const juce::String& category, const juce::String& name) const
{
    return isPlainName(category) && isPlainName(name)
           && effectFolder.getChildFile(category).getChildFile(name + ".efx").deleteFile();
}

} // namespace sonaro
