// soundpad_fake_player: stands in for the sound pad's player in the hotkey latency
// benchmark. Called like the player ("-f VOLUME FILE"), it takes CLOCK_MONOTONIC
// first thing in main() and writes it (8 bytes, nanoseconds) to FILE, then exits.

#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (argc != 4)
        return 2;
    const std::int64_t ns = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    const int fd = ::open(argv[3], O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    const bool written = ::write(fd, &ns, sizeof ns) == sizeof ns;
    ::close(fd);
    return written ? 0 : 1;
}
