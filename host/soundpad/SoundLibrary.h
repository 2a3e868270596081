#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace sonaro
{

/** The sound library on disk: one folder per category under the root
    (program folder + "/sound"), the sounds as ".mp3" files directly inside.
    Nothing is cached: every listing reads the disk again.

    Every operation takes names from outside (typed, dropped, read from
    hotkey.xml) and refuses, without touching the disk, any category or sound
    name that is not a safe single path component (isSafePathComponent), so
    no path ever leaves the library.

    Message thread, except soundFile() and playFile(), which only build paths
    and may be called from any thread (the hook thread plays sounds). */
class SoundLibrary
{
public:
    /** Creation time of a file or folder in milliseconds; the order of every
        listing. Tests pass their own to control the order. */
    using CreationTime = std::function<std::int64_t(const juce::File&)>;

    /** A library rooted at root; the creation time defaults to the file
        system's (fileCreationTimeMs, 0 when unknown). */
    explicit SoundLibrary(juce::File root, CreationTime creationTime = {});

    /** The program's library: program folder + "/sound". */
    static SoundLibrary forProgram();

    const juce::File& getRoot() const { return root; }

    /** Names of the direct sub-folders of the root, oldest first by creation
        time (equal times by name). Empty when the root is missing. */
    juce::StringArray listCategories() const;

    /** True for a name a category folder may have: a safe path component
        (isSafePathComponent) that is not made of dots only. Names are taken
        as given (callers trim). */
    static bool isValidCategoryName(const juce::String& name);

    enum class AddResult
    {
        created,
        exists,
        invalidName,
        failed
    };

    /** Creates the category folder (and the root if missing). */
    AddResult addCategory(const juce::String& name) const;

    /** The typed new name of a category made into a folder name: trimmed,
        then each of ? * : " < > \ / | replaced by "-". */
    static juce::String renamedCategoryName(const juce::String& typed);

    enum class RenameResult
    {
        renamed,
        unchanged,   ///< the new name equals the old one
        taken,       ///< a file or folder of the new name exists
        invalidName, ///< either name is not a valid category name
        failed       ///< the old folder is missing or the move failed
    };

    /** Moves the category folder oldName to newName; newName has already
        been through renamedCategoryName. */
    RenameResult renameCategory(const juce::String& oldName, const juce::String& newName) const;

    /** category + "\" + file name without extension for every file found
        under the category folder, recursively (the bindings to drop before the
        category is deleted). Empty for an invalid name. */
    juce::StringArray soundPathsUnder(const juce::String& category) const;

    /** Deletes the category folder with everything in it. Symbolic links
        inside are removed, never followed. False for an invalid name or when
        the folder is still there afterwards. */
    bool deleteCategory(const juce::String& category) const;

    /** Copies each file into the category folder, in the given order; a name
        already taken becomes name + n + extension for n = 2, 3, ... The
        sources stay; failed copies are skipped. Returns the files written. */
    juce::Array<juce::File> importFiles(const juce::Array<juce::File>& files,
                                        const juce::String& category) const;

    /** Names (without ".mp3") of the ".mp3" files directly in the category
        folder, oldest first by creation time (equal times by name). */
    juce::StringArray listSounds(const juce::String& category) const;

    /** root/category/name.mp3 for a safe sound path "category\name", else
        juce::File(). Any thread. */
    juce::File soundFile(const juce::String& soundPath) const;

    /** The same for the "category\name.mp3" form that play requests carry
        (the text must end in ".mp3"), else juce::File(). Any thread. */
    juce::File playFile(const juce::String& pathWithMp3) const;

    /** Deletes the sound's file; false for an unsafe path or when the file
        could not be deleted. */
    bool deleteSound(const juce::String& soundPath) const;

    enum class MoveResult
    {
        moved,
        targetExists,
        failed
    };

    /** Moves category/name.mp3 to targetCategory/name.mp3. failed also for
        unsafe names and a missing target category folder. */
    MoveResult moveSound(const juce::String& category, const juce::String& name,
                         const juce::String& targetCategory) const;

private:
    juce::File categoryFolder(const juce::String& category) const;
    juce::StringArray namesByCreationTime(const juce::Array<juce::File>& files) const;

    juce::File root;
    CreationTime creationTime;
};

} // namespace sonaro
