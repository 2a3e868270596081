#include "studio/AudioPlaybackDemo.h"

#include "settings/MyMessage.h"

namespace sonaro
{

AudioPlaybackDemo::AudioPlaybackDemo(const TakeFile& takeToPlay, juce::MessageListener& notifyTarget)
    : take(takeToPlay), notify(notifyTarget)
{
    formatManager.registerBasicFormats();
    readAheadThread.startThread(juce::Thread::Priority::low);
    addAndMakeVisible(thumbnailComp);
    sourcePlayer.setSource(&safeTransport);
    transport.addChangeListener(this);
}

AudioPlaybackDemo::~AudioPlaybackDemo()
{
    closeOutput();
    transport.removeChangeListener(this);
    unloadTake();
    sourcePlayer.setSource(nullptr);
    readAheadThread.stopThread(5000);
}

bool AudioPlaybackDemo::loadTake()
{
    unloadTake();
    auto reader = take.openReader();
    if (reader == nullptr)
        return false;
    const double rate = reader->sampleRate;
    const int channels = (int) reader->numChannels;
    readerSource = std::make_unique<juce::AudioFormatReaderSource>(reader.release(), true);
    // Half a second read ahead; the transport converts the take's rate to the device's.
    transport.setSource(readerSource.get(), juce::roundToInt(channels * rate / 2), &readAheadThread,
                        rate, 2);
    transport.setPosition(0.0);
    transport.start();
    return true;
}

void AudioPlaybackDemo::unloadTake()
{
    transport.stop();
    transport.setSource(nullptr);
    readerSource.reset();
}

bool AudioPlaybackDemo::openOutput()
{
    if (isOutputOpen())
        return true;
    // Kept once it has found a device, like the recording device manager.
    if (playbackDevice == nullptr)
        playbackDevice = std::make_unique<RecordDeviceManager>();
    if (!playbackDevice->openDefault(0, 2))
    {
        playbackDevice.reset();
        return false;
    }
    playbackDevice->addAudioCallback(&sourcePlayer);
    // A take that has played to its end plays again from the start rather than leaving
    // an open, silent output.
    if (takeHasFinished())
    {
        transport.setPosition(0.0);
        transport.start();
    }
    return true;
}

void AudioPlaybackDemo::closeOutput()
{
    if (!isOutputOpen())
        return;
    playbackDevice->removeAudioCallback(&sourcePlayer);
    playbackDevice->closeAudioDevice();
}

void AudioPlaybackDemo::resized()
{
    thumbnailComp.setBounds(getLocalBounds());
}

bool AudioPlaybackDemo::takeHasFinished() const
{
    // The transport asks its source, and has none once the take is let go of; a
    // change message sent by the stop before that still arrives afterwards.
    return readerSource != nullptr && transport.hasStreamFinished();
}

void AudioPlaybackDemo::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (takeHasFinished())
        notify.postMessage(new MyMessage(40));
}

} // namespace sonaro
