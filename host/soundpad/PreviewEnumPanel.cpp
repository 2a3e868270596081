/*
 * Builds sound keys from the saved hotkey table and handles what they post back. rebuild() loads
 * the table, makes the keys and lays them out; handleMessage() edits the same table, saves it and
 * calls rebuild() again, so the file is the source for both.
 */
#include "soundpad/PreviewEnumPanel.h"

#include "settings/MyMessage.h"
#include "platform/DataPath.h"
#include "soundpad/SoundGridLayout.h"
#include "soundpad/SoundPath.h"

PreviewEnumPanel::PreviewEnumPanel(const juce::File& programFolder, juce::MessageListener& page,
                                   sonaro::SoundPadPrompts& soundPadPrompts)
    : library(programFolder.getChildFile("sound")),
      hotkeyFile(programFolder.getFullPathName() + sonaro::DataPath::hotkeyXml), soundPadPage(page),
      prompts(soundPadPrompts)
{
    setName("PreviewEnumPanel");
}

PreviewEnumPanel::~PreviewEnumPanel() = default;

void PreviewEnumPanel::rebuild()
{
    bindings.load(hotkeyFile);
    keys.clear();
    for (const auto& [code, soundPath] : bindings.entries())
    {
        juce::String category, name;
        if (!sonaro::splitSoundPath(soundPath, category, name) ||
            !library.soundFile(soundPath).existsAsFile())
            continue;
        auto* key = keys.add(new PreviewSoundKeyBtn(library, category, name, code, *this, prompts));
        addAndMakeVisible(key);
    }
    // Reuses the last width given to layOut(); before the first call it is 0, which still yields
    // one column.
    layOut(laidOutWidth);
}

void PreviewEnumPanel::layOut(int viewportWidth)
{
    laidOutWidth = viewportWidth;
    sonaro::layOutSoundKeys(*this, viewportWidth);
}

void PreviewEnumPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    switch (m->code)
    {
    case 10:
        soundPadPage.postMessage(new MyMessage(10, 0, m->text1));
        break;
    case 11:
    case 12:
        if (m->code == 11)
            bindings.remove(m->intValue);
        else
            bindings.set(m->intValue, m->text1);
        // Saving comes before rebuild(), which loads the file again and would otherwise undo the
        // change. The old keys are deleted there; this handler runs from the message loop, not
        // inside the key's call to postMessage().
        bindings.save(hotkeyFile);
        soundPadPage.postMessage(new MyMessage(39));
        rebuild();
        break;
    default:
        break;
    }
}
