// sonaro_credentials: the credential cache sound_cache.data, as the web login
// page's report writes it (the demo's and the end-to-end tests' automatic login).
//   sonaro_credentials write <sound_cache.data> <email> <password> [1|0]
//   sonaro_credentials show <sound_cache.data>
// The cache is written in the current user's protected form (key under
// $XDG_CONFIG_HOME/sonaro-keys). "show" prints the user name and the flag,
// never the password. Exit codes: 0 done, 1 not written or not readable, 2 usage.
#include "cloud/CredentialCache.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    const auto cache = CredentialCache::forCurrentUser();
    if (command == "write" && (argc == 5 || argc == 6))
    {
        const bool autoLogin = argc == 5 || std::string(argv[5]) != "0";
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
        return cache.write(file, juce::String::fromUTF8(argv[3]), juce::String::fromUTF8(argv[4]),
                           autoLogin)
                   ? 0
                   : 1;
    }
    if (command == "show" && argc == 3)
    {
        const auto read =
            cache.read(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
        if (!read)
            return 1;
        std::cout << "user: " << read->userName << "\nautoLogin: " << read->autoLogin << "\n";
        return 0;
    }
    std::cerr << "usage: sonaro_credentials write <sound_cache.data> <email> <password> [1|0]\n"
                 "       sonaro_credentials show <sound_cache.data>\n";
    return 2;
}
