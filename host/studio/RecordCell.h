#pragma once

#include "studio/AudioPlaybackDemo.h"
#include "studio/StudioPrompts.h"
#include "studio/TakeFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** One recording slot: record, play and save buttons beside the take view.

    | state                          | record          | play              | save     |
    | fresh (no take loaded yet)     | circle          | triangle, off     | off      |
    | recording                      | square          | off, grey         | off      |
    | take ready, output closed      | circle          | triangle, green   | on       |
    | take ready, output open        | circle, off     | square            | on       |

    Message thread. */
class RecordCell : public juce::Component,
                   public juce::Button::Listener,
                   public juce::MessageListener
{
public:
    /** `fileName` is the take's name in `wavFolder` ("rec1.flac"); the save button's
        picture is "save-record-icon.png" in `imagesFolder`. */
    RecordCell(const juce::File& wavFolder, const juce::String& fileName, int number,
               const juce::File& imagesFolder, StudioPrompts& prompts);
    ~RecordCell() override;

    int getNumber() const { return number; }
    bool isRecording() const;
    bool hasTake() const { return takeReady; }
    const TakeFile& getTake() const { return take; }

    juce::ShapeButton& getRecordButton() { return recordButton; }
    juce::ShapeButton& getPlayButton() { return playButton; }
    juce::ImageButton& getSaveButton() { return saveButton; }
    AudioPlaybackDemo& getTakeView() { return takeView; }

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void handleMessage(const juce::Message& message) override;

private:
    void startRecording();
    void stopRecording(bool deviceLost);
    void togglePlayback();
    void saveTake();
    void updateButtons();

    const int number;
    TakeFile take;
    StudioPrompts& prompts;
    bool takeReady = false;

    juce::ShapeButton recordButton{"recbtn", juce::Colours::red, juce::Colours::red.brighter(0.2f),
                                   juce::Colours::red.darker(0.2f)};
    juce::ShapeButton playButton{"playbtn", juce::Colours::grey, juce::Colours::grey,
                                 juce::Colours::grey};
    juce::ImageButton saveButton;
    AudioPlaybackDemo takeView{take, *this};
};

} // namespace sonaro
