/*
 * Exercises the driver's socket link by talking to a FakeService that runs on its own thread in
 * the same process. Where a test needs a peer, it builds the FakeService before the driver opens,
 * because the constructor points XDG_RUNTIME_DIR at the fake's folder. Each control() call then
 * passes two full-size buffers, and the test inspects what the fake received and what came back in
 * the reply buffer.
 */
#include "platform/VirtualCardDriver.h"
#include "platform/testing/FakeCardService_linux.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using sonaro::VirtualCardDriver;

using sonaro::testing::FakeService;

// Packs the values as 32-bit words in host byte order, so three values give a 12-byte message.
std::vector<std::uint8_t> words(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

struct Buffers
{
    std::vector<std::byte> request = std::vector<std::byte>(VirtualCardDriver::bufferBytes);
    std::vector<std::byte> reply = std::vector<std::byte>(VirtualCardDriver::bufferBytes);
    // Copies the word out with memcpy because a byte buffer must not be read through an int
    // pointer; i counts words, not bytes.
    std::int32_t word(int i) const
    {
        std::int32_t w;
        std::memcpy(&w, reply.data() + 4 * i, 4);
        return w;
    }
};

TEST(VirtualCardDriverLinux, SendsCodeRequestAndReplyCountAndTakesTheReply)
{
    std::vector<std::uint8_t> seen;
    FakeService service([&](const std::vector<std::uint8_t>& request) {
        seen = request;
        return words({8, 11, -12});
    });
    auto driver = VirtualCardDriver::create();
    ASSERT_TRUE(driver->open());
    Buffers b;
    const std::int32_t command = 2, count = 16;
    std::memcpy(b.request.data(), &command, 4);
    // The reply buffer is also an input: its first word carries the count that is sent along with
    // the request.
    std::memcpy(b.reply.data(), &count, 4);
    ASSERT_TRUE(driver->control(b.request, b.reply));
    // One message holds the code at offset 0, the whole request buffer at 4 and the count right
    // after that buffer.
    ASSERT_EQ(seen.size(), 4 + VirtualCardDriver::bufferBytes + 4);
    std::int32_t code, sentCommand, sentCount;
    std::memcpy(&code, seen.data(), 4);
    std::memcpy(&sentCommand, seen.data() + 4, 4);
    std::memcpy(&sentCount, seen.data() + 4 + VirtualCardDriver::bufferBytes, 4);
    EXPECT_EQ(std::uint32_t(code), 0x22200Bu);
    EXPECT_EQ(sentCommand, 2);
    EXPECT_EQ(sentCount, 16);
    // The first reply word counts the bytes that follow it: 8 for the two words 11 and -12.
    EXPECT_EQ(b.word(0), 8);
    EXPECT_EQ(b.word(1), 11);
    EXPECT_EQ(b.word(2), -12);
}

TEST(VirtualCardDriverLinux, NoServiceMeansClosed)
{
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-sonaro", 1);
    auto driver = VirtualCardDriver::create();
    EXPECT_FALSE(driver->open());
    EXPECT_FALSE(driver->isOpen());
    Buffers b;
    EXPECT_FALSE(driver->control(b.request, b.reply));
}

TEST(VirtualCardDriverLinux, BadRepliesFailTheCallAndTheLinkConnectsAgain)
{
    int calls = 0;
    FakeService service([&](const std::vector<std::uint8_t>&) -> std::vector<std::uint8_t> {
        switch (calls++)
        {
        case 0: return {1, 2};                 // shorter than the count word
        case 1: return words({400, 1, 2});     // counts audio it did not send
        case 2: return {};                     // hangs up
        default: return words({4, 7});
        }
    });
    auto driver = VirtualCardDriver::create();
    ASSERT_TRUE(driver->open());
    Buffers b;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(driver->control(b.request, b.reply)) << i;
        // A failed call must not turn the driver back to closed; the next call is expected to work
        // over a new connection.
        EXPECT_TRUE(driver->isOpen()) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    EXPECT_TRUE(driver->control(b.request, b.reply));
    EXPECT_EQ(b.word(1), 7);
    // The fake hangs up by itself only on the empty answer. After the two malformed ones it keeps
    // waiting in recv, so reaching four connections also shows that the driver dropped those
    // links.
    EXPECT_EQ(service.connections.load(), 4);
}

} // namespace
