#include "soundpad/SoundLibrary.h"

namespace sonaro
{

SoundLibrary::SoundLibrary(juce::File rootFolder, CreationTime time)
    : root(std::move(rootFolder)), creationTime(std::move(time))
{
}

SoundLibrary SoundLibrary::forProgram()
{
    return SoundLibrary(juce::File());
}
juce::StringArray SoundLibrary::listCategories() const
{
    return {};
}
bool SoundLibrary::isValidCategoryName(const juce::String&)
{
    return false;
}
SoundLibrary::AddResult SoundLibrary::addCategory(const juce::String&) const
{
    return AddResult::failed;
}
juce::String SoundLibrary::renamedCategoryName(const juce::String& typed)
{
    return typed;
}
SoundLibrary::RenameResult SoundLibrary::renameCategory(const juce::String&,
                                                        const juce::String&) const
{
    return RenameResult::failed;
}
juce::StringArray SoundLibrary::soundPathsUnder(const juce::String&) const
{
    return {};
}
bool SoundLibrary::deleteCategory(const juce::String&) const
{
    return false;
}
juce::Array<juce::File> SoundLibrary::importFiles(const juce::Array<juce::File>&,
                                                  const juce::String&) const
{
    return {};
}
juce::StringArray SoundLibrary::listSounds(const juce::String&) const
{
    return {};
}
juce::File SoundLibrary::soundFile(const juce::String&) const
{
    return {};
}
juce::File SoundLibrary::playFile(const juce::String&) const
{
    return {};
}
bool SoundLibrary::deleteSound(const juce::String&) const
{
    return false;
}
SoundLibrary::MoveResult SoundLibrary::moveSound(const juce::String&, const juce::String&,
                                                 const juce::String&) const
{
    return MoveResult::failed;
}
juce::File SoundLibrary::categoryFolder(const juce::String&) const
{
    return {};
}
juce::StringArray SoundLibrary::namesByCreationTime(const juce::Array<juce::File>&) const
{
    return {};
}

} // namespace sonaro
