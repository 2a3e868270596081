#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace sonaro
{

/** The engine's handle on the virtual sound card's driver (service
    "snvad_srv", interface "wave"): one I/O control request at a time, with a
    request buffer and a reply buffer of bufferBytes each.

    The Linux backend reaches the card's user-space service over a Unix socket
    in the user's runtime folder (the service's folder "snvad_srv", its socket
    "wave"); a fake stands in for tests. Used only by the link thread, apart
    from open and close while that thread is stopped. */
class VirtualCardDriver
{
public:
    /** Size of every request and reply buffer. */
    static constexpr std::size_t bufferBytes = 0x16000;
    /** The one I/O control code the driver answers. */
    static constexpr std::uint32_t controlCode = 0x22200B;

    virtual ~VirtualCardDriver() = default;

    /** The backend of this platform. */
    static std::unique_ptr<VirtualCardDriver> create();

    /** Finds the service and opens its interface, closing any open handle
        first. False (handle closed) when the service is not there. */
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /** Sends one request (word 0 the command) and fills reply. False when the
        call failed; reply then holds nothing useful. Both spans are
        bufferBytes long. */
    virtual bool control(std::span<const std::byte> request, std::span<std::byte> reply) = 0;
};

} // namespace sonaro
