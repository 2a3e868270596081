// snvad_srv: the virtual sound card's service. Creates the card's endpoints on
// the desktop's sound server, serves the engine's link until it is asked to
// stop (SIGINT, SIGTERM), then removes what it created. A second start finds
// the first running and ends at once with exit code 0.

#include "LinkServer.h"
#include "SoundServerCard.h"

#include <csignal>
#include <cstdio>

#ifndef SNVAD_LINK_MASK
#error "SNVAD_LINK_MASK (the link's masking word) is a setting of the build"
#endif

int main()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // every thread inherits it

    snvad::SampleQueue music(snvad::LinkServer::bufferBytes - 4);
    snvad::SampleQueue listenOnly(snvad::LinkServer::bufferBytes - 4);
    snvad::SoundServerCard card(music, listenOnly);
    snvad::LinkServer server(
        music, listenOnly, [&card](const void* audio, std::size_t length) { card.playToMicrophone(audio, length); },
        std::uint32_t(SNVAD_LINK_MASK));

    switch (server.bind())
    {
    case snvad::LinkServer::Bound::anotherRuns:
        std::printf("snvad_srv: already running (%s)\n", snvad::LinkServer::socketPath().c_str());
        return 0;
    case snvad::LinkServer::Bound::failed:
        std::fprintf(stderr, "snvad_srv: cannot open %s\n", snvad::LinkServer::socketPath().c_str());
        return 1;
    case snvad::LinkServer::Bound::ours:
        break;
    }

    if (!card.start())
    {
        std::fprintf(stderr, "snvad_srv: %s\n", card.error().c_str());
        server.stop();
        return 1;
    }
    server.start();
    std::printf("snvad_srv: ready (%s)\n", snvad::LinkServer::socketPath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    card.stop();
    std::printf("snvad_srv: stopped\n");
    return 0;
}
