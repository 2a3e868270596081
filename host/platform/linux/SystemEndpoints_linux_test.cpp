#include "platform/SystemEndpoints.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>

using namespace sonaro;

namespace
{
/** PULSE_SERVER pointed at a socket for the length of a test. */
class SoundServerAt
{
public:
    explicit SoundServerAt(const std::string& address)
    {
        if (const char* old = std::getenv("PULSE_SERVER"))
            previous = old;
        ::setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~SoundServerAt()
    {
        if (previous.empty())
            ::unsetenv("PULSE_SERVER");
        else
            ::setenv("PULSE_SERVER", previous.c_str(), 1);
    }

private:
    std::string previous;
};

/** Every call of a backend whose server does not answer, run on another
    thread: true when all of them came back within the time limit and
    answered "nothing". */
bool everyCallGivesUp()
{
    auto calls = std::async(
        std::launch::async,
        []
        {
            auto endpoints = SystemEndpoints::create();
            return endpoints->list(EndpointFlow::playback).empty() &&
                   endpoints->list(EndpointFlow::recording).empty() &&
                   !endpoints->defaultEndpoint(EndpointFlow::playback, EndpointRole::multimedia) &&
                   !endpoints->setDefault("speakers", EndpointRole::multimedia) &&
                   !endpoints->setEnabled("speakers", false);
        });
    // Five calls of at most a few seconds each.
    if (calls.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        return false;
    return calls.get();
}

std::string temporarySocketPath()
{
    char folder[] = "/tmp/sonaro-endpoints-XXXXXX";
    EXPECT_NE(::mkdtemp(folder), nullptr);
    return std::string(folder) + "/native";
}
} // namespace

TEST(SystemEndpointsLinux, WithoutASoundServerEveryCallAnswersNothing)
{
    const std::string path = temporarySocketPath();
    SoundServerAt server("unix:" + path);
    EXPECT_TRUE(everyCallGivesUp());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
}

TEST(SystemEndpointsLinux, ASoundServerThatNeverAnswersCannotHangTheCaller)
{
    const std::string path = temporarySocketPath();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);
    {
        // Connections are accepted by the kernel and never answered.
        SoundServerAt server("unix:" + path);
        EXPECT_TRUE(everyCallGivesUp());
    }
    ::close(listener);
    ::unlink(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
}
