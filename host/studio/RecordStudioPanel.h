#pragma once

#include "studio/RecordCell.h"
#include "studio/StudioPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The recording-studio page of the right panel: three recording slots, one under the
    other, whose takes are "rec1.flac" to "rec3.flac" in the program's "wav" folder.
    Message thread. */
class RecordStudioPanel : public juce::Component
{
public:
    /** The slots of the running program: takes in its "wav" folder, pictures in its
        "images" folder, JUCE's boxes and save dialog. */
    RecordStudioPanel();
    /** Slots with their takes in `wavFolder`, for tests and tools. */
    RecordStudioPanel(const juce::File& wavFolder, const juce::File& imagesFolder,
                      sonaro::StudioPrompts& prompts);
    ~RecordStudioPanel() override;

    sonaro::RecordCell& getCell(int index) { return *cells[(size_t) index]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void makeCells(const juce::File& wavFolder, const juce::File& imagesFolder,
                   sonaro::StudioPrompts& prompts);

    // Declared first: the cells use the prompts until they are gone.
    std::unique_ptr<sonaro::StudioPrompts> ownPrompts;
    std::array<std::unique_ptr<sonaro::RecordCell>, 3> cells;
};
