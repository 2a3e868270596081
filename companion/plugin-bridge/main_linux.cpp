// sonaro-plugin-bridge: runs one VST 2 plug-in for the program, out of the
// program's process. The program starts it with the shared block as
// descriptor 3 and its socket as descriptor 4:
//
//   sonaro-plugin-bridge PLUGIN.so
//
// It ends with the program (a parent's death kills it) or when told to. It is a
// JUCE application so that JUCE's X11 set-up is a standalone program's (Xlib's
// threads, and an error handler that does not end the process on an X error,
// as plug-in editors cause them).

#include "BridgeServer.h"

#include "rack/bridge/BridgeProcess.h"

#include <sys/prctl.h>
#include <csignal>
#include <cstdio>

namespace
{
class BridgeApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "sonaro-plugin-bridge"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const auto arguments = getCommandLineParameterArray();
        if (arguments.size() != 1)
        {
            std::fprintf(stderr, "usage: sonaro-plugin-bridge PLUGIN.so (started by the program)\n");
            finish(2);
            return;
        }
        auto* block = sonaro::bridge::BridgeProcess::mapInBridge(sonaro::bridge::BridgeProcess::blockDescriptor);
        if (block == nullptr)
        {
            std::fprintf(stderr, "sonaro-plugin-bridge: no shared block on descriptor 3\n");
            finish(2);
            return;
        }
        server = std::make_unique<sonaro::bridge::BridgeServer>(*block, sonaro::bridge::BridgeProcess::socketDescriptor,
                                                                 arguments[0]);
        server->start();
    }

    void shutdown() override {}
    // The program ends the bridge; a desktop's request to quit is not for it.
    void systemRequestedQuit() override {}

private:
    void finish(int code)
    {
        setApplicationReturnValue(code);
        quit();
    }

    std::unique_ptr<sonaro::bridge::BridgeServer> server;
};
} // namespace

START_JUCE_APPLICATION(BridgeApplication)
