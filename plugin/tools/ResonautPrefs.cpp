// resonaut-prefs: shows and edits the effect's preference tree in the user's
// registry store, and moves it to and from preference files.
//
//   resonaut-prefs show                     the tree as a preference text
//   resonaut-prefs support-menu on|off      the switch that opens the support menu
//   resonaut-prefs export-text FILE         write the tree as a preference file
//   resonaut-prefs import-text FILE         replace the tree by a preference file
//   resonaut-prefs export-binary FILE       write the tree as a binary chunk
//   resonaut-prefs where                    the store's file

#include "registry/QLRegistryNative.h"
#include "runtime/CommonFileStream.h"
#include "runtime/CommonStreamWrapper.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace Tessera;

namespace
{
constexpr const char* treeName = "QLPluginRegistry";
constexpr const char* supportMenuEntry = "EnableSupportMenu";

int fail(const char* what, CommonResult r)
{
    std::fprintf(stderr, "resonaut-prefs: %s failed (result 0x%08X)\n", what, unsigned(r));
    return 1;
}

int usage()
{
    std::fprintf(stderr, "usage: resonaut-prefs show | support-menu on|off | export-text FILE |\n"
                         "                      import-text FILE | export-binary FILE | where\n");
    return 2;
}

/** The stored tree, or an empty one on a first start. */
CommonResult loadTree(QLRegistryNative& registry)
{
    registry.initialise();
    const auto r = registry.loadPersistent(treeName);
    return r == Result::keyNotOpened ? Result::ok : r;
}

CommonInterfaceWrapper<CommonFileStream> openFile(const char* path, std::uint32_t mode, CommonResult& r)
{
    auto stream = CommonInterfaceWrapper<CommonFileStream>::adopt(new CommonFileStream);
    r = stream->open(path, mode);
    return stream;
}

int show(QLRegistryNative& registry)
{
    CommonMemStreamWrapper text;
    if (const auto r = registry.saveText(text.get()); failed(r))
        return fail("writing the preference text", r);
    std::fwrite(text.data(), 1, std::size_t(text.size()), stdout);
    return 0;
}

int supportMenu(QLRegistryNative& registry, bool on)
{
    REGKeyHandle entry = 0;
    const auto found = registry.openKey(rootKeyHandle, supportMenuEntry, REGType::folder, &entry);
    if (on && found == Result::keyNotFound)
        registry.createKey(rootKeyHandle, supportMenuEntry, REGType::folder, &entry);
    if (!on && succeeded(found))
        registry.deleteKey(entry);
    if (const auto r = registry.savePersistent(treeName); failed(r))
        return fail("saving the preferences", r);
    std::printf("support menu %s\n", on ? "enabled" : "disabled");
    return 0;
}

int exportTree(QLRegistryNative& registry, const char* path, bool binary)
{
    using Platform::NativeFile;
    CommonResult r = Result::ok;
    auto file = openFile(path, NativeFile::accessReadWrite | NativeFile::create, r);
    if (failed(r))
        return fail("opening the file", r);
    r = binary ? registry.saveBinary(file.get()) : registry.saveText(file.get());
    if (failed(r) || failed(r = file->close()))
        return fail("writing the file", r);
    return 0;
}

int importText(QLRegistryNative& registry, const char* path)
{
    CommonResult r = Result::ok;
    auto file = openFile(path, Platform::NativeFile::accessRead, r);
    if (failed(r))
        return fail("opening the file", r);
    if (failed(r = registry.loadText(file.get())))
        return fail("reading the preference file", r);
    if (failed(r = registry.savePersistent(treeName)))
        return fail("saving the preferences", r);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    auto* registry = QLRegistryNative::create();
    int status = 0;
    if (command == "where")
        std::printf("%s\n", Platform::RegistryStore::forCurrentUser().path().c_str());
    else if (const auto r = loadTree(*registry); failed(r))
        status = fail("reading the preferences", r);
    else if (command == "show" && argc == 2)
        status = show(*registry);
    else if (command == "support-menu" && argc == 3 && (!std::strcmp(argv[2], "on") || !std::strcmp(argv[2], "off")))
        status = supportMenu(*registry, !std::strcmp(argv[2], "on"));
    else if (command == "export-text" && argc == 3)
        status = exportTree(*registry, argv[2], false);
    else if (command == "export-binary" && argc == 3)
        status = exportTree(*registry, argv[2], true);
    else if (command == "import-text" && argc == 3)
        status = importText(*registry, argv[2]);
    else
        status = usage();
    registry->Release();
    return status;
}
