/*
 * Draws a take's waveform, scrolls it, moves the play position by mouse and runs the recording
 * that fills it. A 100 ms tick calls update(), which follows a running take, checks its disk and
 * device, and moves the marker while the transport plays. The shared state is visibleRange, in
 * seconds: paint(), the marker and the mouse convert between it and pixels at pixelsPerSecond. A
 * recording needs its device open before the recorder starts, and stopRecording() undoes this in
 * reverse: recorder, callback, device.
 */
#include "studio/DemoThumbnailComp.h"

namespace sonaro
{

// One thumbnail point stands for 512 samples. At 44100 Hz a pixel covers 2205 samples, so about
// four points fall on each column.
DemoThumbnailComp::DemoThumbnailComp(juce::AudioFormatManager& formatManager,
                                     juce::AudioTransportSource& transportToShow)
    : transport(transportToShow), thumbnail(512, formatManager, thumbnailCache)
{
    thumbnail.addChangeListener(this);

    addAndMakeVisible(scrollbar);
    scrollbar.setRangeLimits(visibleRange);
    // With auto-hide the bar would vanish whenever the whole take fits into the view.
    scrollbar.setAutoHide(false);
    scrollbar.addListener(this);

    currentPositionMarker.setFill(juce::FillType(juce::Colours::white.withAlpha(0.85f)));
    // Added hidden: update() shows the marker once the transport plays.
    addChildComponent(currentPositionMarker);

    startTimer(100);
}

DemoThumbnailComp::~DemoThumbnailComp()
{
    // Detaches the recorder from the device while both still exist.
    stopRecording();
    scrollbar.removeListener(this);
    thumbnail.removeChangeListener(this);
}

DemoThumbnailComp::Start DemoThumbnailComp::startRecording(const TakeFile& take)
{
    // Kept between takes once it has found a device: dropping a device manager of
    // JUCE's ALSA type frees ALSA's global configuration, which the sound server's
    // plug-in may still be using. One that found nothing is made anew, to look again.
    if (recordingDevice == nullptr)
        recordingDevice = std::make_unique<RecordDeviceManager>();
    // Blocks of 2560 samples last about 58 ms at 44100 Hz.
    if (!recordingDevice->openDefault(2, 0, 2560))
    {
        recordingDevice.reset();
        return Start::noDevice;
    }
    // The recorder takes the running device's sample rate as it is added.
    recordingDevice->addAudioCallback(&recorder);
    if (!take.prepare() || !recorder.start(take.getPartFile()))
    {
        // By now the device is open with the recorder attached, so a failure here must also go
        // through stopRecording(), whose result is of no use.
        take.discard();
        stopRecording();
        return Start::fileFailed;
    }
    // Zero makes the update() below check the disk at once, as the counter drops to -1 there;
    // later checks come every tenth tick.
    ticksToDiskCheck = 0;
    lowDisk = false;
    update();
    return Start::started;
}

AudioRecorder2::Take DemoThumbnailComp::stopRecording()
{
    const auto take = recorder.stop();
    lowDisk = false;
    if (recordingDevice != nullptr)
    {
        recordingDevice->removeAudioCallback(&recorder);
        recordingDevice->closeAudioDevice();
    }
    // Only now, with the recorder stopped, does resized() take the scroll limits from the
    // thumbnail's length again.
    resized();
    repaint();
    return take;
}

void DemoThumbnailComp::showFile(const juce::File& file)
{
    // The thumbnail takes ownership of the new source.
    if (file.existsAsFile())
        thumbnail.setSource(new juce::FileInputSource(file));
    else
        thumbnail.clear();
    resized();
    repaint();
}

bool DemoThumbnailComp::isDiskLow(juce::int64 freeBytes, double sampleRate)
{
    // At 48000 Hz the limit is 60 * 48000 * 4 = 11 520 000 bytes, and exactly that much is still
    // enough. Without a sample rate nothing counts as low.
    constexpr double bytesPerFrame = 2 * 2; // 16-bit stereo
    return sampleRate > 0 && (double) freeBytes < lowDiskSeconds * sampleRate * bytesPerFrame;
}

void DemoThumbnailComp::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff555555));
    const auto lightBlue = juce::Colour(0xffadd8e6);
    g.setColour(lightBlue);

    const auto above = getLocalBounds().withTrimmedBottom(scrollBarHeight);
    g.fillRect(above.getX(), above.getCentreY(), above.getWidth(), 1);

    const double length = thumbnail.getTotalLength();
    if (length <= 0.0)
    {
        paintLowDiskWarning(g);
        return;
    }

    // A fixed 20 pixels per second from the visible start: a take shorter than the
    // view is drawn only as wide as it lasts.
    const auto area = above.reduced(2);
    const double start = visibleRange.getStart();
    // A 710-pixel view has a drawing area of 706 pixels, or 35.3 s. A 2 s take from start 0 ends
    // at 2 and is drawn 40 pixels wide.
    const double end = juce::jmin(length, start + area.getWidth() / pixelsPerSecond);
    // The visible range can start at or beyond the end of the thumbnail's data; there is no
    // waveform to draw then, but the warning still has to appear.
    if (end <= start)
    {
        paintLowDiskWarning(g);
        return;
    }
    const auto drawn = area.withWidth(juce::roundToInt((end - start) * pixelsPerSecond));
    thumbnail.drawChannels(g, drawn, start, end, 1.0f);
    paintLowDiskWarning(g);
}

void DemoThumbnailComp::paintLowDiskWarning(juce::Graphics& g)
{
    if (!lowDisk || !recorder.isRecording())
        return;
    const auto band = getLocalBounds().removeFromTop(24).reduced(4, 2);
    g.setColour(juce::Colour(0xcc000000));
    g.fillRect(band);
    g.setColour(juce::Colour(0xffffa500));
    g.setFont(14.0f);
    g.drawFittedText(juce::String::fromUTF8("磁盘空间不足: 剩余空间录不到一分钟, 请尽快停止录音"), band,
                     juce::Justification::centred, 1);
}

void DemoThumbnailComp::resized()
{
    scrollbar.setBounds(getLocalBounds().removeFromBottom(scrollBarHeight).reduced(2));
    if (recorder.isRecording())
        return;
    // The view ends at the current end, at most the take's length.
    const double length = thumbnail.getTotalLength();
    // At 710 pixels the view lasts 35.5 s. For a 60 s take showing 10 to 45.5 s the range stays;
    // for a 2 s take the end becomes 2 and the start is held at 0.
    const double end = juce::jmin(juce::jmax(visibleRange.getEnd(), viewSeconds()), length);
    scrollbar.setRangeLimits(0.0, juce::jmax(length, viewSeconds()));
    setVisibleRange({juce::jmax(0.0, end - viewSeconds()), end});
}

void DemoThumbnailComp::update()
{
    if (recorder.isRecording())
    {
        const double rate = recorder.getSampleRate();
        const double recorded = rate > 0 ? recorder.getSamplesRecorded() / rate : 0.0;
        scrollbar.setRangeLimits(0.0, recorded);
        // After 60 s a 35.5 s view shows 24.5 to 60 s; after 10 s it shows 0 to 35.5 s, and the
        // waveform grows from the left.
        const double start = juce::jmax(0.0, recorded - viewSeconds());
        setVisibleRange({start, start + viewSeconds()});

        if (--ticksToDiskCheck <= 0 && freeBytesOn)
        {
            ticksToDiskCheck = 10;
            const bool low = isDiskLow(freeBytesOn(recorder.getFile().getParentDirectory()), rate);
            if (low != lowDisk)
            {
                lowDisk = low;
                repaint();
            }
        }

        // RecordCell's handler ends the take inside this call, so code after it must not assume
        // that a take still runs.
        if (recorder.hasLostDevice(juce::Time::getMillisecondCounter(), deviceLostAfterMs)
            && onDeviceLost)
            onDeviceLost();
    }

    if (!transport.isPlaying())
    {
        currentPositionMarker.setVisible(false);
        return;
    }
    const double position = transport.getCurrentPosition();
    // Keeps the marker in view: at 40 s a 35.5 s view moves to 4.5 to 40 s, with the marker at its
    // right edge.
    if (position > visibleRange.getEnd())
        setVisibleRange(visibleRange.movedToEndAt(position));
    const float x = (float) ((position - visibleRange.getStart()) * pixelsPerSecond);
    currentPositionMarker.setRectangle(juce::Parallelogram<float>(
        juce::Rectangle<float>(x, 0.0f, 1.0f, (float) (getHeight() - scrollBarHeight))));
    currentPositionMarker.setVisible(true);
}

bool DemoThumbnailComp::userCanMoveTransport() const
{
    return !(isFollowingTransport && transport.isPlaying());
}

void DemoThumbnailComp::setVisibleRange(juce::Range<double> range)
{
    visibleRange = range;
    // Without a notification, or the bar would call scrollBarMoved(), which comes back here.
    scrollbar.setCurrentRange(visibleRange, juce::dontSendNotification);
    repaint();
}

void DemoThumbnailComp::mouseDown(const juce::MouseEvent& e)
{
    mouseDrag(e);
}

void DemoThumbnailComp::mouseDrag(const juce::MouseEvent& e)
{
    // With the view starting at 5 s, x = 100 gives 10 s. A drag to x = -200 would give -5 s and is
    // held at 0.
    if (userCanMoveTransport() && !recorder.isRecording())
        transport.setPosition(juce::jmax(0.0, visibleRange.getStart() + e.x / pixelsPerSecond));
}

void DemoThumbnailComp::mouseUp(const juce::MouseEvent&)
{
    if (userCanMoveTransport() && !recorder.isRecording())
        transport.start();
}

void DemoThumbnailComp::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The thumbnail has new data.
    repaint();
}

void DemoThumbnailComp::scrollBarMoved(juce::ScrollBar*, double newRangeStart)
{
    // During a take this lasts only until the next tick, when update() returns the view to the
    // newest samples.
    if (userCanMoveTransport())
        setVisibleRange(visibleRange.movedToStartAt(newRangeStart));
}

} // namespace sonaro
