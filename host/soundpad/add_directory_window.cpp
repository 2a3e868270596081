#include "soundpad/add_directory_window.h"

#include "soundpad/JuceSoundPadPrompts.h"

add_directory_window::add_directory_window(sonaro::SoundPadPrompts& prompts)
    : DocumentWindow(juce::String::fromUTF8("添加分类"),
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                         juce::ResizableWindow::backgroundColourId),
                     DocumentWindow::closeButton, false),
      panel(prompts)
{
    setContentNonOwned(&panel, true);
}

add_directory_window::~add_directory_window()
{
    clearContentComponent();
}

juce::String add_directory_window::ask(juce::Point<int> topLeft)
{
    sonaro::JuceSoundPadPrompts prompts;
    add_directory_window window(prompts);
    return window.runAt(topLeft);
}

juce::String add_directory_window::runAt(juce::Point<int> topLeft)
{
    setTopLeftPosition(topLeft);
    addToDesktop();
    setVisible(true);
    toFront(true);
    return runModalLoop() == 1 ? panel.getAcceptedName() : juce::String();
}

void add_directory_window::closeButtonPressed()
{
    exitModalState(0);
}
