#pragma once

#include "CardStream.h"
#include "DozeruSettings.h"
#include "platform/EngineDriver.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dozeru
{

/** The engine driver "DOZERU": two inputs from the marked recording card and
    two outputs to the marked playback card, at 48000 or 96000 Hz, in buffers
    of the configured size. init reads the configuration from the user's
    registry store; start opens the cards and runs a thread that reads one
    buffer from the recording card, lets the host fill the outputs and writes
    them to the playback card. */
class DozeruDriver final : public sonaro::EngineDriverAbi::Driver
{
public:
    using Guid = sonaro::EngineDriverAbi::Guid;
    using Result = sonaro::EngineDriverAbi::Result;
    using DriverError = sonaro::EngineDriverAbi::DriverError;

    static constexpr const char* name = "Sonaro DOZERU";

    explicit DozeruDriver(const Guid& classId);

    Result queryInterface(const Guid& id, void** object) override;
    std::uint32_t addRef() override;
    std::uint32_t release() override;

    bool init(void* systemHandle) override;
    void getDriverName(char text[32]) override;
    std::int32_t getDriverVersion() override { return 1; }
    void getErrorMessage(char text[124]) override;
    DriverError getChannels(std::int32_t* inputs, std::int32_t* outputs) override;
    DriverError getChannelName(std::int32_t channel, bool isInput, char text[32]) override;
    DriverError getBufferSize(std::int32_t* minimum, std::int32_t* maximum, std::int32_t* preferred,
                              std::int32_t* granularity) override;
    DriverError getLatencies(std::int32_t* input, std::int32_t* output) override;
    DriverError canSampleRate(double rate) override;
    DriverError getSampleRate(double* rate) override;
    DriverError setSampleRate(double rate) override;
    DriverError createBuffers(std::int32_t frames, const sonaro::EngineDriverAbi::HostCallbacks* callbacks) override;
    DriverError disposeBuffers() override;
    DriverError start() override;
    DriverError stop() override;

private:
    ~DozeruDriver();
    void run();
    /** Opens the card again when its stream is gone; true when it was. Driver thread. */
    bool reopenIfGone(std::unique_ptr<CardStream>& stream, const sonaro::SoundCardFilter& card,
                      CardStream::Direction direction);

    Guid classId;
    std::atomic<std::uint32_t> references {1};
    std::optional<DozeruSettings> settings;
    std::string error;
    int rate = 48000;
    int frames = 0;
    sonaro::EngineDriverAbi::HostCallbacks host {};
    std::unique_ptr<CardStream> input, output;
    std::vector<float> interleavedIn, interleavedOut, channels;
    std::atomic<bool> running {false};
    std::thread thread;
};

} // namespace dozeru
