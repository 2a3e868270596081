// An engine driver library for the device's tests: two inputs and two outputs
// at 48000 Hz in buffers of 240 frames, run one buffer at a time by the test
// through the exported testDriverPump instead of a thread of its own.

#include "engine/testing/TestEngineDriver.h"
#include "platform/EngineDriverFactory.h"

#include <atomic>
#include <cstdio>

namespace
{
namespace abi = sonaro::EngineDriverAbi;
using sonaro::engine_test::testDriverBufferSize;
using sonaro::engine_test::testDriverClassId;

class TestDriver;
// The instance testDriverPump runs, null while none is started. There is one slot for the whole
// library, so a start on a second driver takes the place of the first.
std::atomic<TestDriver*> started {nullptr};

class TestDriver final : public abi::Driver
{
public:
    // The driver answers to its class ID alone, not to a separate interface ID. Success adds a
    // reference the caller must release; any other ID sets the result to null and leaves the count
    // alone.
    abi::Result queryInterface(const abi::Guid& id, void** object) override
    {
        *object = id == testDriverClassId ? this : nullptr;
        if (*object == nullptr)
            return abi::resultNoInterface;
        addRef();
        return abi::resultOk;
    }
    std::uint32_t addRef() override { return ++references; }
    std::uint32_t release() override
    {
        // The count is kept in a local because the member is gone once delete has run.
        const std::uint32_t left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    bool init(void*) override { return true; }
    void getDriverName(char name[32]) override { std::snprintf(name, 32, "Test DOZERU"); }
    std::int32_t getDriverVersion() override { return 1; }
    void getErrorMessage(char text[124]) override { std::snprintf(text, 124, "test driver"); }
    abi::DriverError getChannels(std::int32_t* in, std::int32_t* out) override
    {
        *in = *out = 2;
        return abi::driverOk;
    }
    abi::DriverError getChannelName(std::int32_t channel, bool isInput, char name[32]) override
    {
        // Channels count from 0 but their names from 1: input 0 is "Test In 1", output 1 is "Test
        // Out 2".
        std::snprintf(name, 32, "%s %d", isInput ? "Test In" : "Test Out", int(channel + 1));
        return abi::driverOk;
    }
    abi::DriverError getBufferSize(std::int32_t* minimum, std::int32_t* maximum, std::int32_t* preferred,
                                   std::int32_t* granularity) override
    {
        *minimum = *maximum = *preferred = testDriverBufferSize;
        *granularity = 0;
        return abi::driverOk;
    }
    abi::DriverError getLatencies(std::int32_t* in, std::int32_t* out) override
    {
        *in = *out = testDriverBufferSize;
        return abi::driverOk;
    }
    abi::DriverError canSampleRate(double rate) override
    {
        // An exact comparison: 44100 gives driverNoClock. setSampleRate answers through here too
        // and stores nothing, as the rate is fixed.
        return rate == 48000.0 ? abi::driverOk : abi::driverNoClock;
    }
    abi::DriverError getSampleRate(double* rate) override
    {
        *rate = 48000.0;
        return abi::driverOk;
    }
    abi::DriverError setSampleRate(double rate) override { return canSampleRate(rate); }
    abi::DriverError createBuffers(std::int32_t frames, const abi::HostCallbacks* callbacks) override
    {
        // Checked before host is written, so a refused call leaves the earlier callbacks in place.
        if (frames != testDriverBufferSize || callbacks == nullptr)
            return abi::driverInvalidMode;
        // Only the callback table is copied; no sample memory is made here, since the pump's
        // caller brings its own.
        host = *callbacks;
        return abi::driverOk;
    }
    abi::DriverError disposeBuffers() override
    {
        // Stopped before the callbacks are cleared, so that a later pump finds no driver at all.
        stop();
        host = {};
        return abi::driverOk;
    }
    abi::DriverError start() override
    {
        started = this;
        return abi::driverOk;
    }
    abi::DriverError stop() override
    {
        // The exchange needs a variable it can overwrite, hence the copy of this. It clears the
        // slot only if this driver holds it: after A.start() and B.start(), A.stop() leaves B
        // running.
        TestDriver* self = this;
        started.compare_exchange_strong(self, nullptr);
        return abi::driverOk;
    }

    abi::HostCallbacks host {};

private:
    // Starts at 1 for the creator, so a release with no addRef before it deletes the driver.
    std::atomic<std::uint32_t> references {1};
};

abi::Driver* makeDriver()
{
    return new TestDriver;
}

abi::DriverFactory factory(&makeDriver);
} // namespace

extern "C" __attribute__((visibility("default"))) abi::Result DllGetClassObject(const abi::Guid& id,
                                                                                const abi::Guid& interfaceId,
                                                                                void** object)
{
    return abi::getClassObject(factory, testDriverClassId, id, interfaceId, object);
}

extern "C" __attribute__((visibility("default"))) bool testDriverPump(const float* const* inputs,
                                                                      float* const* outputs)
{
    TestDriver* driver = started.load();
    // start does not ask for buffers, so a driver started before createBuffers has no process
    // callback yet and also gives false.
    if (driver == nullptr || driver->host.process == nullptr)
        return false;
    driver->host.process(driver->host.context, inputs, outputs, testDriverBufferSize);
    return true;
}
