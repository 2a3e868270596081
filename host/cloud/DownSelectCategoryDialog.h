#pragma once

#include "cloud/DownSelectCategoryPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** "选择下载到哪个分类" for a sound download: the category panel over the sound
    library's root, in the look-and-feel's window colour; Escape or the close
    button end it with 0. */
class DownSelectCategoryDialog : public juce::DialogWindow
{
public:
    explicit DownSelectCategoryDialog(const juce::File& root);

    DownSelectCategoryPanel& getPanel() { return *panel; }

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

protected:
    DownSelectCategoryPanel* panel;
};
