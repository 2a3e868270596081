// Takes the single-instance lock in a process of its own for the tests.
//   sonaro_single_instance_probe try <name>   exit 0 when the lock was free, 1 when held
//   sonaro_single_instance_probe hold <name>  takes the lock, writes "held\n" to stdout
//                                              and waits until stdin closes or it is killed
#include "platform/SingleInstance.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    sonaro::SingleInstance instance(argv[2]);
    const bool acquired = instance.acquire();
    if (std::strcmp(argv[1], "try") == 0)
        return acquired ? 0 : 1;
    if (std::strcmp(argv[1], "hold") != 0 || !acquired)
        return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0)
    {
    }
    return 0;
}
