#pragma once

#include "soundpad/CategoryList.h"
#include "soundpad/LocalSoundList.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The local-sounds tab ("本地音效"): "导入音效..." and the category list on
    the left, the sound grid of the selected category on the right.

    Handles the category list's messages: 8 shows a category, 14 drops a
    deleted category's bindings and folder, 17 lets the bindings follow a
    renamed category. Message thread. */
class LocalSoundPanel : public juce::Component,
                        public juce::MessageListener,
                        private juce::Button::Listener
{
public:
    /** prompts answers the grid's boxes; categoryPrompts the category list's
        (null: JUCE's boxes and dialogs). The hook and registry go to the
        sound list (LocalSoundList). */
    LocalSoundPanel(
        const juce::File& programFolder, sonaro::SoundPadPrompts& prompts,
        std::unique_ptr<sonaro::SoundPadPrompts> categoryPrompts = nullptr,
        std::unique_ptr<sonaro::KeyboardHook> hook = sonaro::KeyboardHook::create(),
        std::unique_ptr<sonaro::Registry> registry = sonaro::Registry::forCurrentUser());
    ~LocalSoundPanel() override;

    CategoryList& getCategoryList() { return categoryList; }
    LocalSoundList& getSoundList() { return soundList; }
    EnumSoundPanel& getGrid() { return soundList.getGrid(); }

    /** Copies files into category and rebuilds the grid when it shows that category. */
    void importInto(const juce::Array<juce::File>& files, const juce::String& category);

    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    void buttonClicked(juce::Button*) override;
    void chooseAndImport();

    const sonaro::SoundLibrary library;
    juce::TextButton importButton;
    juce::Label categoryLabel;
    CategoryList categoryList;
    LocalSoundList soundList;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LocalSoundPanel)
};
