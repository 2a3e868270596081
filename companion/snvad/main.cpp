// snvad_srv: the virtual sound card's service. Creates the card's endpoints on
// the desktop's sound server, serves the engine's link until it is asked to
// stop (SIGINT, SIGTERM), then removes what it created. A second start finds
// the first running and ends at once with exit code 0. Devices that a killed
// instance left are removed at start; after a sound-server restart the card is
// made again on the new server.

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

    // Until asked to stop: a sound server that goes away (ended, restarted) is
    // waited for and the card made again on the next one, while the link keeps
    // serving the engine.
    const timespec poll {0, 200 * 1000 * 1000};
    bool lost = false;
    while (sigtimedwait(&stopSignals, nullptr, &poll) < 0)
    {
        if (!lost && card.isLost())
        {
            lost = true;
            card.restart();
            std::printf("snvad_srv: the sound server went away; waiting for it\n");
            std::fflush(stdout);
        }
        if (lost && card.start())
        {
            lost = false;
            std::printf("snvad_srv: ready again\n");
            std::fflush(stdout);
        }
    }
    server.stop();
    card.stop();
    std::printf("snvad_srv: stopped\n");
    return 0;
}
