/*
 * Stacks three recording slots that keep their takes in rec1.flac to rec3.flac. Both constructors
 * build them through makeCells(), one with the program's folders and prompts of its own, the other
 * with what the caller passes in.
 */
#include "studio/RecordStudioPanel.h"

#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

namespace
{
juce::File programFile(const char* suffix)
{
    return juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::pathFor(suffix).c_str()));
}
} // namespace

RecordStudioPanel::RecordStudioPanel() : ownPrompts(std::make_unique<sonaro::JuceStudioPrompts>())
{
    makeCells(programFile(sonaro::DataPath::wavFolder),
              programFile(sonaro::DataPath::imagesFolder), *ownPrompts);
}

// The cells keep a reference to `prompts`, so the caller's object must outlive the panel.
RecordStudioPanel::RecordStudioPanel(const juce::File& wavFolder, const juce::File& imagesFolder,
                                     sonaro::StudioPrompts& prompts)
{
    makeCells(wavFolder, imagesFolder, prompts);
}

void RecordStudioPanel::makeCells(const juce::File& wavFolder, const juce::File& imagesFolder,
                                  sonaro::StudioPrompts& prompts)
{
    setName("RecordStudioPanel");
    for (int i = 0; i < 3; ++i)
    {
        // Slots count from 1 in name and number: index 0 gets "rec1.flac" and 1.
        cells[(size_t) i] = std::make_unique<sonaro::RecordCell>(
            wavFolder, "rec" + juce::String(i + 1) + ".flac", i + 1, imagesFolder, prompts);
        addAndMakeVisible(*cells[(size_t) i]);
    }
}

RecordStudioPanel::~RecordStudioPanel() = default;

void RecordStudioPanel::paint(juce::Graphics&)
{
    // The placement follows the page's width whenever it is painted.
    resized();
}

void RecordStudioPanel::resized()
{
    // The tops lie at 0, 220 and 440, so the slots need 640 pixels of height whatever the panel
    // has.
    for (int i = 0; i < 3; ++i)
        cells[(size_t) i]->setBounds(0, 220 * i, getWidth(), 200);
}
