/*
 * Joins the category list to the sound grid and keeps hotkey bindings in step with the categories.
 * The category side reports selections, deletions and renames as MyMessage objects, which
 * handleMessage turns into changes of the grid, its bindings and the library. Importing runs
 * separately: the button opens a file chooser, its callback asks for a category, and importInto
 * copies the files. Changed bindings are saved at once.
 */
#include "soundpad/LocalSoundPanel.h"

#include "settings/MyMessage.h"
#include "soundpad/SaveToCategoryDialog.h"

LocalSoundPanel::LocalSoundPanel(const juce::File& programFolder, sonaro::SoundPadPrompts& prompts,
                                 std::unique_ptr<sonaro::SoundPadPrompts> categoryPrompts,
                                 std::unique_ptr<sonaro::KeyboardHook> hook,
                                 std::unique_ptr<sonaro::Registry> registry)
    : library(programFolder.getChildFile("sound")),
      categoryList(*this, library, std::move(categoryPrompts)),
      soundList(programFolder, prompts, std::move(hook), std::move(registry))
{
    setName("LocalSoundPanel");
    importButton.setButtonText(juce::String::fromUTF8("导入音效..."));
    importButton.addListener(this);
    categoryLabel.setText(juce::String::fromUTF8("音效分类:"), juce::dontSendNotification);
    addAndMakeVisible(importButton);
    addAndMakeVisible(categoryLabel);
    addAndMakeVisible(categoryList);
    addAndMakeVisible(soundList);
}

LocalSoundPanel::~LocalSoundPanel() = default;

void LocalSoundPanel::resized()
{
    importButton.setBounds(0, 0, 100, 20);
    categoryLabel.setBounds(0, 20, 100, 20);
    categoryList.setBounds(0, 40, 100, getHeight() - 40);
    soundList.setBounds(100, 0, getWidth() - 100, getHeight());
}

void LocalSoundPanel::buttonClicked(juce::Button*)
{
    chooseAndImport();
}

void LocalSoundPanel::chooseAndImport()
{
    // launchAsync returns at once, and the chooser has to live until its callback has run; hence a
    // member and not a local.
    chooser = std::make_unique<juce::FileChooser>(
        juce::String::fromUTF8("请选择音效MP3,如果有多个文件,请一并选择"),
        juce::File::getCurrentWorkingDirectory(), "*.mp3");
    const auto flags = juce::FileBrowserComponent::openMode |
                       juce::FileBrowserComponent::canSelectFiles |
                       juce::FileBrowserComponent::canSelectMultipleItems;
    // The page can be destroyed while the chooser is open; the SafePointer then becomes null,
    // where a captured this would dangle.
    juce::Component::SafePointer<LocalSoundPanel> self(this);
    chooser->launchAsync(flags,
                         [self](const juce::FileChooser& done)
                         {
                             if (self == nullptr)
                                 return;
                             // No results means that the chooser was cancelled, so no category is
                             // asked for.
                             const auto files = done.getResults();
                             if (files.isEmpty())
                                 return;
                             const auto category = SaveToCategoryDialog::ask(
                                 self->library.listCategories(), self->getTopLevelComponent());
                             // The page is checked again because it may have gone while the
                             // category dialog was waiting for its answer. An empty category means
                             // no choice was made, and nothing is copied.
                             if (self != nullptr && category.isNotEmpty())
                                 self->importInto(files, category);
                         });
}

void LocalSoundPanel::importInto(const juce::Array<juce::File>& files, const juce::String& category)
{
    library.importFiles(files, category);
    // Another category's files do not appear in the grid, so it is rebuilt only when the shown
    // category gained some.
    if (category == getGrid().getCategory())
        getGrid().showCategory(category);
}

void LocalSoundPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    auto& grid = getGrid();
    switch (m->code)
    {
    case 8:
        grid.showCategory(m->text1);
        break;
    case 14:
        // The sounds are looked up while the folder still exists. If deleteCategory ran first,
        // there would be no paths left to find and the bindings would stay behind.
        for (const auto& soundPath : library.soundPathsUnder(m->text1))
            grid.getBindings().removeSound(soundPath);
        grid.saveBindings();
        library.deleteCategory(m->text1);
        break;
    case 17:
    {
        // The text is the old and the new name joined by "|": "abc|x" gives "abc" and "x". The
        // split is at the first "|", so the old name must not contain one. Only the bindings
        // change here, not the folder.
        const auto oldName = m->text1.upToFirstOccurrenceOf("|", false, false);
        const auto newName = m->text1.fromFirstOccurrenceOf("|", false, false);
        grid.getBindings().renameCategory(oldName, newName);
        grid.saveBindings();
        break;
    }
    default:
        break;
    }
}
