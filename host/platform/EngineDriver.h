#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/** The engine driver's binary interface: what the engine's device type and
    the driver library in the program folder agree on. The library exports
    the factory entry "DllGetClassObject"; asked for the driver's class
    identifier and the class-factory interface, it hands out a factory whose
    createInstance, asked for the same class identifier (the driver
    convention), gives the driver object. Objects count their references in
    the COM manner. The driver has two inputs and two outputs of 32-bit float
    samples and calls the host once per buffer on a thread of its own. */
namespace sonaro::EngineDriverAbi
{

struct Guid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];

    friend bool operator==(const Guid&, const Guid&) = default;
};

/** "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; nothing for any other text. */
constexpr std::optional<Guid> parseGuid(std::string_view text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    std::uint8_t bytes[16] {};
    int nibble = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
    {
        const char c = text[i];
        if (i == 9 || i == 14 || i == 19 || i == 24)
        {
            if (c != '-')
                return std::nullopt;
            continue;
        }
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0)
            return std::nullopt;
        bytes[nibble / 2] = std::uint8_t(bytes[nibble / 2] << 4 | v);
        ++nibble;
    }
    Guid g {};
    g.data1 = std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
    g.data2 = std::uint16_t(bytes[4] << 8 | bytes[5]);
    g.data3 = std::uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.data4[i] = bytes[8 + i];
    return g;
}

using Result = std::int32_t;
constexpr Result resultOk = 0;
constexpr Result resultNoInterface = std::int32_t(0x80004002u);
constexpr Result resultFail = std::int32_t(0x80004005u);
constexpr Result resultClassNotAvailable = std::int32_t(0x80040111u);

/** IID_IClassFactory. */
constexpr Guid classFactoryId {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/** Driver call results (the driver convention's codes). */
enum DriverError : std::int32_t
{
    driverOk = 0,
    driverNotPresent = -1000,
    driverHardwareMalfunction = -999,
    driverInvalidParameter = -998,
    driverInvalidMode = -997,
    driverNoClock = -995,
    driverNoMemory = -994
};

class Unknown
{
public:
    virtual Result queryInterface(const Guid& id, void** object) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~Unknown() = default;
};

class ClassFactory : public Unknown
{
public:
    virtual Result createInstance(Unknown* outer, const Guid& id, void** object) = 0;
    virtual Result lockServer(std::int32_t lock) = 0;

protected:
    ~ClassFactory() = default;
};

/** What the driver calls on its own thread, once per buffer: the inputs to
    read and the outputs to fill, two channels of frames samples each. */
struct HostCallbacks
{
    void* context;
    void (*process)(void* context, const float* const* inputs, float* const* outputs, std::int32_t frames);
};

class Driver : public Unknown
{
public:
    /** Reads the configuration and finds the cards; true when ready. */
    virtual bool init(void* systemHandle) = 0;
    /** At most 31 characters and a terminator. */
    virtual void getDriverName(char name[32]) = 0;
    virtual std::int32_t getDriverVersion() = 0;
    /** Why init or a call failed; at most 123 characters and a terminator. */
    virtual void getErrorMessage(char text[124]) = 0;
    virtual DriverError getChannels(std::int32_t* inputs, std::int32_t* outputs) = 0;
    /** At most 31 characters and a terminator. */
    virtual DriverError getChannelName(std::int32_t channel, bool isInput, char name[32]) = 0;
    virtual DriverError getBufferSize(std::int32_t* minimum, std::int32_t* maximum, std::int32_t* preferred,
                                      std::int32_t* granularity) = 0;
    virtual DriverError getLatencies(std::int32_t* input, std::int32_t* output) = 0;
    virtual DriverError canSampleRate(double rate) = 0;
    virtual DriverError getSampleRate(double* rate) = 0;
    virtual DriverError setSampleRate(double rate) = 0;
    virtual DriverError createBuffers(std::int32_t frames, const HostCallbacks* callbacks) = 0;
    virtual DriverError disposeBuffers() = 0;
    virtual DriverError start() = 0;
    virtual DriverError stop() = 0;

protected:
    ~Driver() = default;
};

/** The library's exported factory entry "DllGetClassObject". */
using GetClassObject = Result (*)(const Guid& classId, const Guid& interfaceId, void** object);
constexpr const char* getClassObjectName = "DllGetClassObject";

} // namespace sonaro::EngineDriverAbi
