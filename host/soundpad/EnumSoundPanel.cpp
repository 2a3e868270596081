#include "soundpad/EnumSoundPanel.h"

#include "settings/MyMessage.h"
#include "platform/DataPath.h"
#include "soundpad/SoundGridLayout.h"
#include "soundpad/SoundPadPrompts.h"
#include "soundpad/SoundPath.h"

EnumSoundPanel::EnumSoundPanel(const juce::File& programFolder,
                               sonaro::SoundPadPrompts& soundPadPrompts)
    : library(programFolder.getChildFile("sound")),
      hotkeyFile(programFolder.getFullPathName() + sonaro::DataPath::hotkeyXml),
      prompts(soundPadPrompts), player(programFolder)
{
    setName("EnumSoundPanel");
    reloadBindings();
}

EnumSoundPanel::~EnumSoundPanel() = default; // the player ends a sound still playing

void EnumSoundPanel::showCategory(const juce::String& newCategory)
{
    category = newCategory;
    keys.clear();
    for (const auto& name : library.listSounds(category))
    {
        const int code = bindings.codeOfSound(sonaro::makeSoundPath(category, name));
        auto* key = keys.add(new SoundKeyBtn(library, category, name, code, *this, prompts));
        addAndMakeVisible(key);
    }
    layOut(laidOutWidth);
}

void EnumSoundPanel::reloadBindings()
{
    sonaro::SettingsFileRead found;
    bindings.load(hotkeyFile, &found);
    // A file that could not even be copied is named once per run, not at every reload.
    if (!found.needsNotice() || (!found.copy.isKept() && toldOfUncopiedFile))
        return;
    toldOfUncopiedFile = toldOfUncopiedFile || !found.copy.isKept();
    // After the grid (and at start the window) is built, not inside the caller.
    const auto text = sonaro::damagedHotkeyFileNotice(hotkeyFile, found);
    juce::Component::SafePointer<EnumSoundPanel> self(this);
    juce::MessageManager::callAsync([self, text] {
        if (self != nullptr)
            self->prompts.showMessage(juce::MessageBoxIconType::WarningIcon, text);
    });
}

void EnumSoundPanel::play(const juce::String& pathWithMp3)
{
    start(library.playFile(pathWithMp3));
}

void EnumSoundPanel::trigger(int keyCode)
{
    const auto soundPath = bindings.lookup(keyCode);
    if (soundPath.isNotEmpty())
        start(library.soundFile(soundPath));
}

void EnumSoundPanel::start(const juce::File& mp3)
{
    // A request naming anything but a sound of the library (a hotkey file may carry any
    // text) comes here as juce::File() and plays nothing.
    if (mp3 != juce::File())
        player.play(mp3, volume);
}

void EnumSoundPanel::layOut(int viewportWidth)
{
    laidOutWidth = viewportWidth;
    sonaro::layOutSoundKeys(*this, viewportWidth);
}

void EnumSoundPanel::saveBindings()
{
    bindings.save(hotkeyFile);
}

void EnumSoundPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    switch (m->code)
    {
    case 9:
        showCategory(m->text1);
        break;
    case 10:
        play(m->text1);
        break;
    case 11:
        bindings.remove(m->intValue);
        saveBindings();
        break;
    case 12:
    {
        // A code taken from another sound of this grid: rebuild, so that the
        // older key stops showing it.
        const auto before = bindings.lookup(m->intValue);
        bindings.set(m->intValue, m->text1);
        saveBindings();
        if (before.isNotEmpty() && before != m->text1)
            showCategory(category);
        break;
    }
    case 19:
        bindings.renameSound(m->text1, m->text2);
        saveBindings();
        break;
    case 20:
        showCategory(category);
        break;
    default:
        break;
    }
}
