// sonaro-service: the reference account and content service on 127.0.0.1.
//   sonaro-service --content <folder> [--port <n>] [--database <file>]
//                  [--session-seconds <n>] [--demo-email <e>] [--demo-password <p>]
//                  [--content-delay-ms <n>]
// Port 0 takes any free port. Prints "listening on <address>" once it serves,
// and serves until SIGINT or SIGTERM. Exit codes: 0 stopped, 1 could not
// start, 2 usage.
#include "service/ReferenceService.h"

#include <csignal>
#include <iostream>
#include <string>

namespace
{
int usage()
{
    std::cerr << "usage: sonaro-service --content <folder> [--port <n>] [--database <file>]\n"
                 "                      [--session-seconds <n>] [--demo-email <e>]"
                 " [--demo-password <p>]\n"
                 "                      [--content-delay-ms <n>]\n";
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    ReferenceService::Options options;
    options.port = 8090;
    bool haveContent = false;
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string option = argv[i];
            if (i + 1 >= argc)
                return usage();
            const std::string value = argv[++i];
            if (option == "--content")
            {
                options.contentFolder = juce::File::getCurrentWorkingDirectory().getChildFile(value);
                haveContent = true;
            }
            else if (option == "--port")
                options.port = std::stoi(value);
            else if (option == "--database")
                options.database = value;
            else if (option == "--session-seconds")
                options.sessionLifetime = std::chrono::seconds(std::stoi(value));
            else if (option == "--demo-email")
                options.demoEmail = value;
            else if (option == "--demo-password")
                options.demoPassword = value;
            else if (option == "--content-delay-ms")
                options.contentDelay = std::chrono::milliseconds(std::stoi(value));
            else
                return usage();
        }
    }
    catch (const std::exception&)
    {
        return usage();
    }
    if (!haveContent || options.port < 0 || options.port > 65535)
        return usage();

    // Wait for the stop signals on this thread; the server's threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ReferenceService service;
    if (!service.start(options))
    {
        std::cerr << "sonaro-service: cannot open the database " << options.database
                  << " or the port " << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << service.address() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.stop();
    return 0;
}
