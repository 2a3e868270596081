/*
 * Presents the engine driver to JUCE as an audio device. The constructor loads and initialises the
 * driver, open sets the rate and creates the buffers, and start installs the callback before
 * starting the driver, whose blocks then arrive in process. A failure during construction releases
 * the library and keeps its text, which open returns later. The engine thread and the driver's
 * thread meet in two atomics, the current callback and the busy flag.
 */
#include "engine/MyASIOAudioIODevice.h"

#include <thread>

namespace sonaro
{
namespace abi = EngineDriverAbi;

MyASIOAudioIODevice::MyASIOAudioIODevice(const juce::String& deviceName, const juce::String& libraryPath,
                                         const abi::Guid& classId)
    : juce::AudioIODevice(deviceName, "SAO")
{
    std::string error;
    library = EngineDriverLibrary::load(libraryPath.toStdString(), classId, failure, error);
    if (library == nullptr)
    {
        creationError = "the engine driver cannot be created: " + juce::String(error);
        return;
    }
    abi::Driver& driver = library->driver();
    std::int32_t inputs = 0, outputs = 0, minimum = 0, maximum = 0, granularity = 0, preferred = 0;
    if (!driver.init(nullptr))
    {
        // The text has to be fetched before the library is released. The forced last zero ends it
        // even if the driver fills the whole array.
        char text[124] {};
        driver.getErrorMessage(text);
        text[123] = '\0';
        creationError = "the engine driver is not ready: " + juce::String(text);
        library.reset();
        return;
    }
    // A preferred size of 0 or less is refused too, since 0 stands for "no size known" in
    // getAvailableBufferSizes.
    if (driver.getChannels(&inputs, &outputs) != abi::driverOk || inputs < 2 || outputs < 2
        || driver.getBufferSize(&minimum, &maximum, &preferred, &granularity) != abi::driverOk || preferred <= 0)
    {
        creationError = "the engine driver has no two inputs and outputs";
        library.reset();
        return;
    }
    preferredBufferSize = preferred;
    for (int c = 0; c < 2; ++c)
    {
        char name[32] {};
        driver.getChannelName(c, true, name);
        name[31] = '\0';
        inputNames.add(name);
        driver.getChannelName(c, false, name);
        name[31] = '\0';
        outputNames.add(name);
    }
}

MyASIOAudioIODevice::~MyASIOAudioIODevice()
{
    close();
}

// Asks the driver about these two rates alone; without a library the list stays empty.
juce::Array<double> MyASIOAudioIODevice::getAvailableSampleRates()
{
    juce::Array<double> rates;
    if (library != nullptr)
        for (const double rate : {48000.0, 96000.0})
            if (library->driver().canSampleRate(rate) == abi::driverOk)
                rates.add(rate);
    return rates;
}

juce::Array<int> MyASIOAudioIODevice::getAvailableBufferSizes()
{
    juce::Array<int> sizes;
    if (preferredBufferSize > 0)
        sizes.add(preferredBufferSize);
    return sizes;
}

juce::String MyASIOAudioIODevice::open(const juce::BigInteger& inputChannels,
                                       const juce::BigInteger& outputChannels, double sampleRate, int)
{
    // An earlier session must give back its buffers before new ones are created. The requested
    // buffer size, the unnamed last parameter, is ignored.
    close();
    if (library == nullptr)
        return lastError = creationError;
    abi::Driver& driver = library->driver();

    // A rate the driver refuses leaves its own; the engine sees the difference.
    driver.setSampleRate(sampleRate);
    double rate = 0.0;
    driver.getSampleRate(&rate);
    currentRate = rate;

    // The buffer size reaches the driver only through its configuration.
    bufferSize = preferredBufferSize;
    // The pointer to this object comes back as the context of process.
    const abi::HostCallbacks callbacks {this, &MyASIOAudioIODevice::process};
    if (driver.createBuffers(bufferSize, &callbacks) != abi::driverOk)
        return lastError = "the engine driver refused its buffers";
    std::int32_t in = 0, out = 0;
    if (driver.getLatencies(&in, &out) == abi::driverOk)
    {
        inputLatency = in;
        outputLatency = out;
    }
    activeInputs = inputChannels;
    // Clears everything above the first two channels: for mask 15 the highest bit is 3, so two
    // bits from bit 2 on are cleared and 3 remains. For mask 3 or an empty one the count is 0.
    activeInputs.setRange(2, juce::jmax(0, activeInputs.getHighestBit() - 1), false);
    activeOutputs = outputChannels;
    activeOutputs.setRange(2, juce::jmax(0, activeOutputs.getHighestBit() - 1), false);
    opened = true;
    lastError = {};
    return {};
}

void MyASIOAudioIODevice::close()
{
    // Stopping first ensures that no block is still using the buffers when they are disposed of.
    stop();
    if (opened && library != nullptr)
        library->driver().disposeBuffers();
    opened = false;
}

void MyASIOAudioIODevice::start(juce::AudioIODeviceCallback* callback)
{
    if (!opened || callback == nullptr)
        return;
    stop();
    // The callback is prepared before it is published, and published before the driver starts, so
    // the first block finds it ready. A failed start undoes this in reverse: withdraw, wait, then
    // report the stop.
    callback->audioDeviceAboutToStart(this);
    currentCallback.store(callback);
    if (library->driver().start() != abi::driverOk)
    {
        char text[124] {};
        library->driver().getErrorMessage(text);
        text[123] = '\0';
        lastError = "the engine driver did not start: " + juce::String(text);
        currentCallback.store(nullptr);
        waitForBlockInProgress();
        callback->audioDeviceStopped();
        return;
    }
    playing = true;
}

void MyASIOAudioIODevice::stop()
{
    if (library != nullptr && playing)
        library->driver().stop();
    playing = false;
    // The exchange hands out the callback once, so repeated stops report audioDeviceStopped a
    // single time.
    juce::AudioIODeviceCallback* const last = currentCallback.exchange(nullptr);
    waitForBlockInProgress();
    if (last != nullptr)
        last->audioDeviceStopped();
}

void MyASIOAudioIODevice::process(void* context, const float* const* inputs, float* const* outputs,
                                  std::int32_t frames)
{
    auto* self = static_cast<MyASIOAudioIODevice*>(context);
    // The active channels only, in order, as JUCE's devices hand them over.
    const float* in[2] {};
    float* out[2] {};
    int ins = 0, outs = 0;
    // Packs the active channels to the front: with only output 1 active, out[0] is outputs[1],
    // outs is 1 and outputs[0] is silenced.
    for (int c = 0; c < 2; ++c)
    {
        if (self->activeInputs[c])
            in[ins++] = inputs[c];
        if (self->activeOutputs[c])
            out[outs++] = outputs[c];
        else
            juce::FloatVectorOperations::clear(outputs[c], frames);
    }
    // The flag must go up before the callback is read. Otherwise stop could clear the pointer, see
    // no block in progress and report the stop while this block still calls the old callback.
    self->callbackBusy.store(true);
    if (auto* callback = self->currentCallback.load(); callback != nullptr)
        callback->audioDeviceIOCallbackWithContext(in, ins, out, outs, frames, {});
    else
        for (int c = 0; c < outs; ++c)
            juce::FloatVectorOperations::clear(out[c], frames);
    self->callbackBusy.store(false);
}

void MyASIOAudioIODevice::waitForBlockInProgress() const
{
    // Called from inside the callback this would never end, because the flag falls only after the
    // callback returns.
    while (callbackBusy.load())
        std::this_thread::yield();
}

} // namespace sonaro
