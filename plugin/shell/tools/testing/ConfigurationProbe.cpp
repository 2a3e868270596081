// Prints what the shell's lookups read from this program's own embedded block:
// effectName, uniqueID as a number, and canDo of the argument (if any).
#include "shell/TSFEmbeddedConfiguration.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const auto configuration = Tessera::TSFEmbeddedConfiguration::builtIn();
    std::string name = "(none)";
    configuration.lookUpEmbeddedString("effectName", name);
    std::uint32_t id = 0;
    configuration.lookUpEmbeddedFourCC("uniqueID", id);
    std::int32_t answer = 0;
    if (argc > 1)
        configuration.lookUpEmbeddedInt(argv[1], answer);
    std::printf("%s %u %d\n", name.c_str(), unsigned(id), int(answer));
    return 0;
}
