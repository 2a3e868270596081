// sonaro-plugin-bridge: runs one VST 2 plug-in for the program, out of the
// program's process. The program starts it with the shared block as
// descriptor 3 and its socket as descriptor 4:
//
//   sonaro-plugin-bridge PLUGIN.so
//
// It ends with the program (a parent's death kills it) or when told to.

#include "BridgeServer.h"

#include "rack/bridge/BridgeProcess.h"

#include <sys/prctl.h>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sonaro-plugin-bridge PLUGIN.so (started by the program)\n");
        return 2;
    }
    auto* block = sonaro::bridge::BridgeProcess::mapInBridge(sonaro::bridge::BridgeProcess::blockDescriptor);
    if (block == nullptr)
    {
        std::fprintf(stderr, "sonaro-plugin-bridge: no shared block on descriptor 3\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    sonaro::bridge::BridgeServer server(*block, sonaro::bridge::BridgeProcess::socketDescriptor,
                                        juce::String::fromUTF8(argv[1]));
    server.start();
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
