/*
 * Builds the four tabs with their pages and keeps the pages in step. A click and a call of
 * showTab() take the same path: pageOf() turns the tab number into a page, the other pages are
 * hidden, and the local and preview pages are refreshed before they show. Messages arrive in
 * handleMessage(), which passes them to the local page, and the volume to the preview's grid as
 * well.
 */
#include "soundpad/AssistSoundPanel.h"

#include "settings/MyMessage.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "soundpad/JuceSoundPadPrompts.h"

AssistSoundPanel::Services AssistSoundPanel::Services::forProgram()
{
    Services services;
    services.programFolder =
        juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::path().c_str()));
    services.hook = sonaro::KeyboardHook::create();
    services.registry = sonaro::Registry::forCurrentUser();
    return services;
}

AssistSoundPanel::AssistSoundPanel() : AssistSoundPanel(Services::forProgram()) {}

// The prompts are settled first because the local and preview pages are built with *prompts. The
// member is declared ahead of the pages, so it also outlives them.
AssistSoundPanel::AssistSoundPanel(Services services)
    : prompts(services.prompts != nullptr ? std::move(services.prompts)
                                          : std::make_unique<sonaro::JuceSoundPadPrompts>())
{
    setName("AssistSoundPanel");
    const auto& folder = services.programFolder;

    const char* names[] = {"本地音效", "在线音效", "快捷键预览", "设置"};
    for (size_t i = 0; i < tabButtons.size(); ++i)
    {
        tabButtons[i].setButtonText(juce::String::fromUTF8(names[i]));
        tabButtons[i].addListener(this);
        addAndMakeVisible(tabButtons[i]);
    }

    // The hook, the registry and the category prompts are moved on to the local page; services no
    // longer holds them after this call.
    localPanel =
        std::make_unique<LocalSoundPanel>(folder, *prompts, std::move(services.categoryPrompts),
                                          std::move(services.hook), std::move(services.registry));
    previewPanel = std::make_unique<KeyPreviewPanel>(folder, *this, *prompts);
    // The two parts are joined as they stand, so the separator between them has to come from
    // DataPath::setIni.
    settingPanel = std::make_unique<SoundSettingPanel>(
        *this, sonaro::SettingsFile(folder.getFullPathName() + sonaro::DataPath::setIni));

    // Only the local page is made visible, which matches currentTab being 0; the others stay
    // hidden until showTab() picks them.
    addAndMakeVisible(*localPanel);
    addChildComponent(onlinePanel);
    addChildComponent(*previewPanel);
    addChildComponent(*settingPanel);

    // The stored settings take effect before the first key is pressed.
    localPanel->getSoundList().setHotkeySwitch(settingPanel->getHotkeySwitch());
    localPanel->getGrid().setVolume(settingPanel->getVolume());
    previewPanel->getGrid().setVolume(settingPanel->getVolume());
}

// The settings tab goes first and writes set.ini; the local page, last, stops the
// hook and the player (members go in reverse order).
AssistSoundPanel::~AssistSoundPanel() = default;

// Tab numbers start at 1. Callers that loop over 1 to 4 use the result unchecked, while showTab()
// relies on nullptr to ignore other numbers.
juce::Component* AssistSoundPanel::pageOf(int tab)
{
    switch (tab)
    {
    case 1:
        return localPanel.get();
    case 2:
        return &onlinePanel;
    case 3:
        return previewPanel.get();
    case 4:
        return settingPanel.get();
    default:
        return nullptr;
    }
}

void AssistSoundPanel::showTab(int tab)
{
    auto* page = pageOf(tab);
    if (page == nullptr)
        return;
    for (int other = 1; other <= 4; ++other)
    {
        if (other != tab)
        {
            pageOf(other)->setVisible(false);
            getTabButton(other).removeColour(juce::TextButton::buttonColourId);
        }
    }
    // The open tab is marked by a colour set on its button; removing it from the others gives them
    // back the look-and-feel's colour.
    getTabButton(tab).setColour(juce::TextButton::buttonColourId,
                                juce::Colours::white.withAlpha(0.1f));
    currentTab = tab;
    if (tab == 1)
    {
        auto& grid = localPanel->getGrid();
        // Reloading comes first, so that showing the current category again puts the new bindings
        // on its keys.
        grid.reloadBindings();
        grid.showCategory(grid.getCategory());
    }
    else if (tab == 3)
    {
        previewPanel->rebuild();
    }
    page->setVisible(true);
}

void AssistSoundPanel::buttonClicked(juce::Button* button)
{
    for (int tab = 1; tab <= 4; ++tab)
        if (button == &getTabButton(tab))
            showTab(tab);
}

void AssistSoundPanel::resized()
{
    // In the order of tabButtons. The buttons start at x = 0, 100, 200 and 330.
    const int widths[] = {100, 100, 130, 100};
    int x = 0;
    for (size_t i = 0; i < tabButtons.size(); ++i)
    {
        tabButtons[i].setBounds(x, 0, widths[i], 40);
        x += widths[i];
    }
    // Hidden pages are laid out too, so switching tabs needs no new layout.
    const auto pageArea = juce::Rectangle<int>(0, 40, getWidth(), getHeight() - 40);
    for (int tab = 1; tab <= 4; ++tab)
        pageOf(tab)->setBounds(pageArea);
}

void AssistSoundPanel::handleMessage(const juce::Message& message)
{
    // Messages of other types are ignored.
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    auto& grid = localPanel->getGrid();
    switch (m->code)
    {
    case 10:
        grid.play(m->text1);
        break;
    case 23:
        localPanel->getSoundList().setHotkeySwitch(m->intValue != 0);
        break;
    case 24:
        grid.setVolume(m->intValue);
        // The preview has a grid of its own, which would otherwise keep the old volume.
        previewPanel->getGrid().setVolume(m->intValue);
        break;
    case 39:
        grid.reloadBindings();
        grid.showCategory(grid.getCategory());
        break;
    default:
        break;
    }
}
