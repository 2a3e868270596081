#include "soundpad/LocalSoundList.h"

LocalSoundList::LocalSoundList(const juce::File& programFolder, sonaro::SoundPadPrompts& prompts,
                               std::unique_ptr<sonaro::KeyboardHook> keyboardHook,
                               std::unique_ptr<sonaro::Registry> userRegistry)
    : juce::Thread("h-thread"), grid(programFolder, prompts), hook(std::move(keyboardHook)),
      registry(std::move(userRegistry))
{
    setName("LocalSoundList");
    viewport.setViewedComponent(&grid, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
    startThread();
}

LocalSoundList::~LocalSoundList()
{
    if (hook != nullptr)
        hook->quit();
    stopThread(-1);
}

void LocalSoundList::resized()
{
    viewport.setBounds(getLocalBounds());
    grid.layOut(viewport.getMaximumVisibleWidth());
}

void LocalSoundList::run()
{
    // How long the desktop lets a low-level hook take per key (ms), as the
    // program has always set it at every hook start. Failures change nothing.
    if (registry != nullptr)
        registry->setDword("Control Panel\\Desktop", "LowLevelHooksTimeout", 5000);

    // Without a hook (no display, no RECORD extension) the thread ends and the
    // sound pad works by mouse only.
    if (hook == nullptr || !hook->install())
        return;
    hook->run(
        [this](int keyCode)
        {
            if (hotkeySwitch)
                grid.trigger(keyCode);
        });
}
