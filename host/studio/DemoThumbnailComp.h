#pragma once

#include "studio/AudioRecorder2.h"
#include "studio/RecordDeviceManager.h"
#include "studio/TakeFile.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace sonaro
{

/** The waveform of a slot's take at 20 pixels per second, with a scroll bar along the
    bottom and a position marker while the transport plays. It also records: while a
    take runs, its own device manager has the recorder as its callback and the waveform
    grows with the recording. Message thread. */
class DemoThumbnailComp : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ChangeBroadcaster,
                          public juce::ScrollBar::Listener,
                          private juce::Timer
{
public:
    static constexpr double pixelsPerSecond = 20.0;
    static constexpr int scrollBarHeight = 14;
    /** Without a block for this long a running take's device counts as gone. */
    static constexpr juce::uint32 deviceLostAfterMs = 3000;
    /** While recording, the view warns once the disk holds less than this much more
        of the take. */
    static constexpr double lowDiskSeconds = 60.0;

    /** True when `freeBytes` hold less than lowDiskSeconds of a take at `sampleRate`,
        counted as uncompressed 16-bit stereo (FLAC takes no more than that, give or
        take its frame headers). */
    static bool isDiskLow(juce::int64 freeBytes, double sampleRate);

    DemoThumbnailComp(juce::AudioFormatManager& formatManager,
                      juce::AudioTransportSource& transport);
    ~DemoThumbnailComp() override;

    enum class Start
    {
        started,
        noDevice,  ///< no input device could be opened
        fileFailed ///< the take's file or its FLAC writer could not be made
    };

    /** Opens the default input (2 channels, 44100 Hz, blocks of 2560) and records into
        the take's part file. */
    Start startRecording(const TakeFile& take);

    /** Ends the take and closes the input device. */
    AudioRecorder2::Take stopRecording();

    bool isRecording() const { return recorder.isRecording(); }

    /** Shows `file` (or nothing for a missing file), e.g. when a new take was thrown
        away and the old one stays. */
    void showFile(const juce::File& file);

    /** Called on the message thread when the input device of a running take went away. */
    std::function<void()> onDeviceLost;

    /** The free bytes on the volume of a folder (JUCE's own query; tests give theirs). */
    std::function<juce::int64(const juce::File& folder)> freeBytesOn = [](const juce::File& folder) {
        return folder.getBytesFreeOnVolume();
    };
    /** True while a take records onto a disk that is nearly full; the view says so. */
    bool isShowingLowDiskWarning() const { return lowDisk; }

    /** The recorder, to feed it from a device of a test's own. */
    AudioRecorder2& getRecorder() { return recorder; }
    const juce::AudioThumbnail& getThumbnail() const { return thumbnail; }
    juce::Range<double> getVisibleRange() const { return visibleRange; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    /** What the 100 ms timer does, callable from tests. */
    void update();

private:
    void timerCallback() override { update(); }
    void paintLowDiskWarning(juce::Graphics& g);
    double viewSeconds() const { return getWidth() / pixelsPerSecond; }
    bool userCanMoveTransport() const;
    void setVisibleRange(juce::Range<double> range);

    juce::AudioTransportSource& transport;
    juce::ScrollBar scrollbar{false};
    juce::AudioThumbnailCache thumbnailCache{5};
    juce::AudioThumbnail thumbnail;
    juce::Range<double> visibleRange;
    bool isFollowingTransport = false;
    juce::DrawableRectangle currentPositionMarker;

    // While recording, the take's folder is checked for free space about once a second.
    int ticksToDiskCheck = 0;
    bool lowDisk = false;

    AudioRecorder2 recorder{thumbnail};
    // Its device is open only while recording; after the recorder, so that it goes first.
    std::unique_ptr<RecordDeviceManager> recordingDevice;
};

} // namespace sonaro
