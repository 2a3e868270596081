// resonaut-config: shows, queries or replaces the embedded configuration of a
// built plug-in file.
//
//   resonaut-config read  FILE            prints the content area (padding dropped)
//   resonaut-config get   FILE KEY        prints the value of KEY, as the plug-in reads it
//   resonaut-config write FILE CONTENT    replaces the content area (padded with blanks)

#include "shell/TSFEmbeddedConfiguration.h"
#include "shell/tools/TSFConfigurationPatch.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Tessera::TSFConfigurationPatch;

bool readFile(const char* path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    // Written in place so that the file keeps its permissions (a plug-in is executable).
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

int usage()
{
    std::fprintf(stderr, "usage: resonaut-config read FILE | get FILE KEY | write FILE CONTENT\n");
    return 2;
}

int fail(TSFConfigurationPatch::Status status, const char* path)
{
    std::fprintf(stderr, "resonaut-config: %s: %s\n", path,
                 TSFConfigurationPatch::describe(status));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const char* path = argv[2];
    std::vector<std::uint8_t> file;
    if (!readFile(path, file))
    {
        std::fprintf(stderr, "resonaut-config: cannot read %s\n", path);
        return 1;
    }
    std::string content;
    if (command == "read" && argc == 3)
    {
        const auto status = TSFConfigurationPatch::readContent(file, content);
        if (status != TSFConfigurationPatch::Status::ok)
            return fail(status, path);
        std::printf("%s\n", content.c_str());
        return 0;
    }
    if (command == "get" && argc == 4)
    {
        const auto status = TSFConfigurationPatch::readContent(file, content);
        if (status != TSFConfigurationPatch::Status::ok)
            return fail(status, path);
        const std::string block = std::string(Tessera::TSFEmbeddedConfiguration::openingTag) +
                                  content +
                                  std::string(Tessera::TSFEmbeddedConfiguration::closingTag);
        std::string value;
        if (!Tessera::TSFEmbeddedConfiguration(block).lookUpEmbeddedString(argv[3], value))
        {
            std::fprintf(stderr, "resonaut-config: no key %s\n", argv[3]);
            return 1;
        }
        std::printf("%s\n", value.c_str());
        return 0;
    }
    if (command == "write" && argc == 4)
    {
        const auto status = TSFConfigurationPatch::writeContent(file, argv[3]);
        if (status != TSFConfigurationPatch::Status::ok)
            return fail(status, path);
        if (!writeFile(path, file))
        {
            std::fprintf(stderr, "resonaut-config: cannot write %s\n", path);
            return 1;
        }
        return 0;
    }
    return usage();
}
