// The engine's endpoint switching from the command line, on the running sound
// server, for the end-to-end tests and the demo. <folder> stands for the
// program folder: its settings are <folder>/setting/set.ini and its snapshot
// <folder>/setting/restore-devices.xml.
//
//   sonaro_endpoints list                 endpoints (on/off, ID, name) and defaults
//   sonaro_endpoints engine <folder>      Start's steps, "engine on", then on a line
//                                         or the end of standard input Stop's steps
//   sonaro_endpoints snapshot <folder>    writes the snapshot unless it exists
//   sonaro_endpoints restore <folder>     the emergency restore; exit status its result

#include "engine/EndpointSwitch.h"
#include "engine/RestoreDevices.h"

#include <iostream>
#include <string>

using namespace sonaro;

namespace
{
int usage()
{
    std::cerr << "usage: sonaro_endpoints list | engine <folder> | snapshot <folder> | restore <folder>\n";
    return 64;
}

void list(SystemEndpoints& endpoints)
{
    for (const auto flow : {EndpointFlow::playback, EndpointFlow::recording})
    {
        const char* kind = flow == EndpointFlow::playback ? "playback" : "recording";
        for (const auto& endpoint : endpoints.list(flow))
            std::cout << kind << ' ' << (endpoint.active ? "on " : "off") << ' ' << endpoint.id << '\t'
                      << endpoint.friendlyName << '\n';
        std::cout << "default " << kind << ' '
                  << endpoints.defaultEndpoint(flow, EndpointRole::multimedia).value_or("(none)") << '\n';
    }
}

int engine(SystemEndpoints& endpoints, const juce::File& folder)
{
    folder.getChildFile("setting").createDirectory();
    EndpointSwitch change(endpoints, SettingsFile(folder.getChildFile("setting/set.ini").getFullPathName()));
    if (!change.isVirtualCardInstalled())
    {
        std::cout << "no virtual sound card: nothing changed" << std::endl;
        return 2;
    }
    change.hideVirtualCard();
    change.saveDefaults();
    change.showVirtualCard();
    const auto hidden = change.takeOver();
    std::cout << "engine on; switched off:";
    for (const auto& id : hidden)
        std::cout << ' ' << id;
    std::cout << std::endl;

    std::string line;
    std::getline(std::cin, line);

    change.giveBack(hidden);
    change.restoreDefaults();
    change.hideVirtualCard();
    std::cout << "engine off" << std::endl;
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    auto endpoints = SystemEndpoints::create();
    if (command == "list" && argc == 2)
    {
        list(*endpoints);
        return 0;
    }
    if (argc != 3)
        return usage();
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[2]));
    const juce::File snapshot = folder.getChildFile("setting/restore-devices.xml");
    if (command == "engine")
        return engine(*endpoints, folder);
    if (command == "snapshot")
    {
        folder.getChildFile("setting").createDirectory();
        const bool written = RestoreDevices::writeSnapshot(*endpoints, snapshot);
        std::cout << (written ? "snapshot written: " : "snapshot kept: ") << snapshot.getFullPathName() << '\n';
        return 0;
    }
    if (command == "restore")
    {
        const auto result = RestoreDevices::emergencyRestore(*endpoints, snapshot);
        std::cout << "提示: " << RestoreDevices::message(result) << " (" << int(result) << ")\n";
        return int(result);
    }
    return usage();
}
