/*
 * Keeps a library of sounds as plain folders and files: a sub-folder of the root is a category, an
 * ".mp3" file in it a sound. A name is checked first and only then joined to the root;
 * juce::File() stands for a refused name, and the disk operations test for it before they go on.
 * Both listings share one sorting helper, while playing, deleting and moving a sound all get their
 * file from soundFile. The root and the creation time function are the only state, so answers
 * follow what is on disk at the time of the call.
 */
#include "soundpad/SoundLibrary.h"

#include "platform/DataPath.h"
#include "platform/FileCreationTime.h"
#include "platform/ProgramFolder.h"
#include "soundpad/SoundPath.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace sonaro
{
namespace
{

// Compared with its case in playFile, so ".MP3" is not accepted there.
const juce::String mp3Extension(".mp3");

std::int64_t fileSystemCreationTime(const juce::File& file)
{
    // An unknown time becomes 0, which sorts before files with a real, later time.
    return fileCreationTimeMs(file.getFullPathName().toStdString()).value_or(0);
}

/** parent/name built by concatenation: File::getChildFile would take a name
    starting with "~" for a home folder. The name is a safe component. */
juce::File childOf(const juce::File& parent, const juce::String& name)
{
    return juce::File(parent.getFullPathName() + juce::File::getSeparatorString() + name);
}

} // namespace

// An empty function is replaced here, so the listings can call creationTime without testing it.
SoundLibrary::SoundLibrary(juce::File rootFolder, CreationTime time)
    : root(std::move(rootFolder)), creationTime(time ? std::move(time) : fileSystemCreationTime)
{
}

SoundLibrary SoundLibrary::forProgram()
{
    const std::string path = ProgramFolder::pathFor(DataPath::soundFolder);
    return SoundLibrary(
        juce::File(juce::String::fromUTF8(path.data(), static_cast<int>(path.size()))
                       .trimCharactersAtEnd("/")));
}

// Builds the path without looking whether the folder exists. It asks only for a safe component, so
// a folder already named "..." can still be reached although addCategory would refuse that name.
juce::File SoundLibrary::categoryFolder(const juce::String& category) const
{
    return isSafePathComponent(category) ? childOf(root, category) : juce::File();
}

// Folders keep their full name ("a.b" stays "a.b"), files lose their extension ("late.mp3" gives
// "late").
juce::StringArray SoundLibrary::namesByCreationTime(const juce::Array<juce::File>& files) const
{
    struct Entry
    {
        std::int64_t time;
        juce::String name;
    };
    // Each time is read once, before sorting, so the comparison works on values that cannot change
    // while the sort runs.
    std::vector<Entry> entries;
    for (const auto& file : files)
    {
        const juce::String name =
            file.isDirectory() ? file.getFileName() : file.getFileNameWithoutExtension();
        // Names that could not be turned back into a file (a backslash or a
        // control character in them) are left out.
        if (isSafePathComponent(name))
            entries.push_back({creationTime(file), name});
    }
    // The name breaks ties, which keeps the order independent of the order in which the disk
    // returned the files.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b)
              { return a.time != b.time ? a.time < b.time : a.name < b.name; });

    juce::StringArray names;
    for (const auto& entry : entries)
        names.add(entry.name);
    return names;
}

juce::StringArray SoundLibrary::listCategories() const
{
    return namesByCreationTime(root.findChildFiles(juce::File::findDirectories, false, "*"));
}

// Names such as "..." pass the component check, which refuses only "." and "..", so the dots-only
// test is needed as well.
bool SoundLibrary::isValidCategoryName(const juce::String& name)
{
    return isSafePathComponent(name) && !name.containsOnly(".");
}

SoundLibrary::AddResult SoundLibrary::addCategory(const juce::String& name) const
{
    if (!isValidCategoryName(name))
        return AddResult::invalidName;
    const juce::File folder = childOf(root, name);
    // A plain file of that name counts as existing too.
    if (folder.exists())
        return AddResult::exists;
    return folder.createDirectory().wasOk() && folder.isDirectory() ? AddResult::created
                                                                    : AddResult::failed;
}

juce::String SoundLibrary::renamedCategoryName(const juce::String& typed)
{
    // The characters are replaced by position, so both strings must keep the same length of nine.
    // "a/b:c" becomes "a-b-c".
    return typed.trim().replaceCharacters("?*:\"<>\\/|", "---------");
}

SoundLibrary::RenameResult SoundLibrary::renameCategory(const juce::String& oldName,
                                                        const juce::String& newName) const
{
    // Compared before any validation, so two equal names give unchanged even when they are invalid
    // or no such folder exists.
    if (newName == oldName)
        return RenameResult::unchanged;
    if (!isSafePathComponent(oldName) || !isValidCategoryName(newName))
        return RenameResult::invalidName;
    const juce::File from = childOf(root, oldName);
    const juce::File to = childOf(root, newName);
    // moveFileTo would delete an existing target first, so a taken name has to stop here. exists()
    // is false for a link whose target is gone, hence the separate link test.
    if (to.exists() || to.isSymbolicLink())
        return RenameResult::taken;
    if (!from.isDirectory() || !from.moveFileTo(to))
        return RenameResult::failed;
    return RenameResult::renamed;
}

juce::StringArray SoundLibrary::soundPathsUnder(const juce::String& category) const
{
    juce::StringArray paths;
    const juce::File folder = categoryFolder(category);
    // A category that is itself a link gives no paths, which matches deleteCategory: that removes
    // the link and leaves the linked files.
    if (folder == juce::File() || !folder.isDirectory() || folder.isSymbolicLink())
        return paths;
    // Sub-folder names are dropped: "c/sub/three.mp3" gives "c\three". Files of any extension
    // count, so "one.mp3" and "one.wav" give the same path twice.
    for (const auto& file :
         folder.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        paths.add(makeSoundPath(category, file.getFileNameWithoutExtension()));
    return paths;
}

bool SoundLibrary::deleteCategory(const juce::String& category) const
{
    const juce::File folder = categoryFolder(category);
    if (folder == juce::File())
        return false;
    // A link is removed itself; links inside are removed, never followed.
    folder.deleteRecursively(false);
    // Success is judged by what is left on disk, so a valid name without a folder also gives true.
    return !folder.exists() && !folder.isSymbolicLink();
}

juce::Array<juce::File> SoundLibrary::importFiles(const juce::Array<juce::File>& files,
                                                  const juce::String& category) const
{
    juce::Array<juce::File> written;
    const juce::File folder = categoryFolder(category);
    if (folder == juce::File() || !folder.isDirectory())
        return written;

    for (const auto& source : files)
    {
        // The file's name becomes part of a sound path.
        if (!source.existsAsFile() || !isSafePathComponent(source.getFileName()) ||
            !isSafePathComponent(source.getFileNameWithoutExtension()))
            continue;
        const juce::String stem = source.getFileNameWithoutExtension();
        const juce::String extension = source.getFileExtension();
        juce::File target = childOf(folder, source.getFileName());
        // Numbers are added to the original stem, so "a.mp3" is followed by "a2.mp3" and "a3.mp3".
        // Files copied earlier in the same call count as taken.
        for (int n = 2; target.exists() || target.isSymbolicLink(); ++n)
            target = childOf(folder, stem + juce::String(n) + extension);
        if (source.copyFileTo(target))
            written.add(target);
    }
    return written;
}

juce::StringArray SoundLibrary::listSounds(const juce::String& category) const
{
    const juce::File folder = categoryFolder(category);
    if (folder == juce::File())
        return {};
    // Asking for files only leaves out a folder named "dir.mp3"; a missing category gives an empty
    // list.
    return namesByCreationTime(folder.findChildFiles(juce::File::findFiles, false, "*.mp3"));
}

juce::File SoundLibrary::soundFile(const juce::String& soundPath) const
{
    juce::String category, name;
    if (!isSafeSoundPath(soundPath) || !splitSoundPath(soundPath, category, name))
        return {};
    return childOf(childOf(root, category), name + mp3Extension);
}

juce::File SoundLibrary::playFile(const juce::String& pathWithMp3) const
{
    if (!pathWithMp3.endsWith(mp3Extension))
        return {};
    // "c\n.mp3" loses four characters and becomes "c\n"; soundFile then checks it and puts the
    // extension back.
    return soundFile(pathWithMp3.dropLastCharacters(mp3Extension.length()));
}

bool SoundLibrary::deleteSound(const juce::String& soundPath) const
{
    const juce::File file = soundFile(soundPath);
    // deleteFile reports success for a missing file and can remove an empty folder, so
    // existsAsFile must come first.
    return file != juce::File() && file.existsAsFile() && file.deleteFile();
}

SoundLibrary::MoveResult SoundLibrary::moveSound(const juce::String& category,
                                                 const juce::String& name,
                                                 const juce::String& targetCategory) const
{
    // Joining the parts and passing them through soundFile checks both: ".." with "outside\victim"
    // splits at the first backslash and fails on "..".
    const juce::File source = soundFile(makeSoundPath(category, name));
    const juce::File target = soundFile(makeSoundPath(targetCategory, name));
    if (source == juce::File() || target == juce::File())
        return MoveResult::failed;
    // Tested before the source, so moving a sound to its own category gives targetExists, and so
    // does a missing source whose name is taken in the target.
    if (target.exists() || target.isSymbolicLink())
        return MoveResult::targetExists;
    if (!source.existsAsFile() || !target.getParentDirectory().isDirectory())
        return MoveResult::failed;
    return source.moveFileTo(target) ? MoveResult::moved : MoveResult::failed;
}

} // namespace sonaro
