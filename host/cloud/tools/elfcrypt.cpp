// elfcrypt: the service configuration file elf_cache.data.
//   elfcrypt encrypt <config.xml> <elf_cache.data> [--key <24 hex digits>]
//   elfcrypt decrypt <elf_cache.data> <config.xml | -> [--key <24 hex digits>]
//   elfcrypt check <elf_cache.data> [--key <24 hex digits>]
// The key defaults to the one this program was built with. "check" loads the
// file as the program does and prints the three service addresses.
// Exit codes: 0 done, 1 the file could not be read, written or used, 2 usage.
#include "cloud/ConfigurationKey.h"
#include "cloud/LoadServiceConfiguration.h"
#include "cloud/ServiceConfig.h"
#include "cloud/ServiceConfigCipher.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Returns the exit code, so main can print the help and leave in one statement.
int usage()
{
    std::cerr << "usage: elfcrypt encrypt <config.xml> <elf_cache.data> [--key <hex>]\n"
                 "       elfcrypt decrypt <elf_cache.data> <config.xml | -> [--key <hex>]\n"
                 "       elfcrypt check <elf_cache.data> [--key <hex>]\n";
    return 2;
}

// A relative path is resolved against the working directory; getChildFile takes an absolute one as
// it is.
juce::File fileArgument(const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(
        juce::String::fromUTF8(path.c_str()));
}

// A directory or a missing file is turned away before loading. On false the message is already
// printed, so the caller only has to return 1.
bool readFile(const std::string& path, juce::MemoryBlock& bytes)
{
    const auto file = fileArgument(path);
    if (!file.existsAsFile() || !file.loadFileAsData(bytes))
    {
        std::cerr << "elfcrypt: cannot read " << path << "\n";
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const juce::MemoryBlock& bytes)
{
    // A dash stands for standard output here; readFile has no such case and takes it as a file
    // name. A short write counts as failure.
    if (path == "-")
        return std::fwrite(bytes.getData(), 1, bytes.getSize(), stdout) == bytes.getSize();
    if (!fileArgument(path).replaceWithData(bytes.getData(), bytes.getSize()))
    {
        std::cerr << "elfcrypt: cannot write " << path << "\n";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto key = sonaro::ConfigurationKey::build();
    // The option is recognised only as the last two arguments. Taking it off lets the counts below
    // hold with or without a key: "check file --key hex" has four arguments, then two.
    if (args.size() >= 2 && args[args.size() - 2] == "--key")
    {
        const auto given = sonaro::ConfigurationKey::fromHex(args.back());
        if (!given)
        {
            std::cerr << "elfcrypt: the key is 24 hexadecimal digits\n";
            return 2;
        }
        key = *given;
        args.resize(args.size() - 2);
    }
    // Tested after the key is taken off, because "--key" and its value alone leave nothing, and
    // args[0] needs one argument.
    if (args.empty())
        return usage();

    // A reference into args, valid because args is not resized after this point.
    const std::string& command = args[0];
    if (command == "encrypt" && args.size() == 3)
    {
        juce::MemoryBlock plain;
        if (!readFile(args[1], plain))
            return 1;
        if (!writeFile(args[2], sonaro::ServiceConfigCipher::encrypt(plain, key)))
            return 1;
        return 0;
    }
    if (command == "decrypt" && args.size() == 3)
    {
        juce::MemoryBlock file;
        if (!readFile(args[1], file))
            return 1;
        const auto plain = sonaro::ServiceConfigCipher::decrypt(file, key);
        // Nothing has been written yet, so an existing target file keeps its contents when the key
        // does not match.
        if (!plain)
        {
            std::cerr << "elfcrypt: " << args[1] << " does not decrypt with this key\n";
            return 1;
        }
        // With a dash as target the output holds just the decrypted bytes, since messages go to
        // the error stream.
        return writeFile(args[2], *plain) ? 0 : 1;
    }
    if (command == "check" && args.size() == 2)
    {
        // The addresses are read from the shared ServiceConfig only once this load has succeeded.
        if (!loadServiceConfiguration(fileArgument(args[1]), key))
        {
            std::cerr << "elfcrypt: " << args[1] << " is no usable service configuration\n";
            return 1;
        }
        const auto& config = ServiceConfig::get();
        std::cout << "base address: " << config.serviceBaseAddress() << "\n"
                  << "host name:    " << config.serviceHostName() << "\n"
                  << "forum:        " << config.forumAddress() << "\n";
        return 0;
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return usage();
}
