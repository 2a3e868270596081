#pragma once

#include "studio/DemoThumbnailComp.h"
#include "studio/RecordDeviceManager.h"
#include "studio/SafePlaybackSource.h"
#include "studio/TakeFile.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace sonaro
{

/** A slot's take view: the waveform (DemoThumbnailComp, filling the component), the
    transport that plays the take and the playback device it plays on, which is open
    only while the user listens. When the transport reaches the end of the take it posts
    message 40 to the cell. Message thread, except the playback device's callback. */
class AudioPlaybackDemo : public juce::Component, public juce::ChangeListener
{
public:
    AudioPlaybackDemo(const TakeFile& take, juce::MessageListener& notifyTarget);
    ~AudioPlaybackDemo() override;

    /** Loads the slot's take into the transport (the old reader goes first) and starts
        it from the beginning; without an open output it runs silently. False when the
        take cannot be read: nothing is loaded then. */
    bool loadTake();

    /** Stops the transport and lets go of the take. */
    void unloadTake();

    /** Opens the default output (2 channels) with the transport on it. False when no
        device could be opened. */
    bool openOutput();
    void closeOutput();
    bool isOutputOpen() const
    {
        return playbackDevice != nullptr && playbackDevice->getCurrentAudioDevice() != nullptr;
    }

    DemoThumbnailComp& getThumbnailComp() { return thumbnailComp; }
    const DemoThumbnailComp& getThumbnailComp() const { return thumbnailComp; }
    juce::AudioTransportSource& getTransport() { return transport; }

    /** True when a take is loaded and the transport has read it to its end. */
    bool takeHasFinished() const;

    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    const TakeFile& take;
    juce::MessageListener& notify;

    juce::AudioFormatManager formatManager;
    juce::TimeSliceThread readAheadThread{"audio file preview"};
    juce::AudioSourcePlayer sourcePlayer;
    juce::AudioTransportSource transport;
    // What the device gets: the transport through the safety stage.
    SafePlaybackSource safeTransport{transport};
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    DemoThumbnailComp thumbnailComp{formatManager, transport};
    // Its device is open only while the user listens; last, so that it closes first.
    std::unique_ptr<RecordDeviceManager> playbackDevice;
};

} // namespace sonaro
