// Writes the seed corpus of every plug-in fuzz target that reads a file format, from the
// plug-in's own code: the Resonaut bank and factory program chunks, the test effect's chunks,
// the preference tree in both stored forms and the registry store's text.
//   resonaut-fuzz-seeds <plugin source folder>
// Each target's seeds go to <folder>/fuzz-seeds/<target>/, replacing what was there; the
// seed-corpus test compares a fresh run with the committed files.
#include "common/RegistryHive.h"
#include "registry/QLRegistry.h"
#include "registry/REGBoolKey.h"
#include "registry/REGChunkKey.h"
#include "registry/REGFloatKey.h"
#include "registry/REGInt32Key.h"
#include "registry/REGStringKey.h"
#include "resonaut/ResonautPlugin.h"
#include "runtime/CommonStreamWrapper.h"
#include "shell/TSFVstEntry.h"
#include "shell/testing/ShellTestEffect.h"
#include "shell/testing/ShellTestHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Tessera;
using Bytes = std::vector<std::uint8_t>;

namespace
{

fs::path root;

std::set<fs::path> emptied;

/** The seed folder of the target in the plug-in folder, emptied when first asked for. */
fs::path seedFolder(const char* folder, const char* target)
{
    const fs::path path = root / folder / "fuzz-seeds" / target;
    if (emptied.insert(path).second)
        fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

void write(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::exit(1);
    }
}

Bytes chunkOf(AEffect* effect, bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr size = effect->dispatcher(effect, effGetChunk, isPreset ? 1 : 0, 0, &data, 0.0f);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

/** The chunk fuzz targets' input: a byte choosing program (1) or bank (0), then the chunk. */
Bytes selected(bool isPreset, const Bytes& chunk)
{
    Bytes input{std::uint8_t(isPreset ? 1 : 0)};
    input.insert(input.end(), chunk.begin(), chunk.end());
    return input;
}

VstIntPtr hostAnswering2400(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/** The Resonaut bank and each factory program's chunk; one program chunk for the chunk
    search. */
void resonautChunks()
{
    AEffect* effect = TSFVstEntry::createEffect(
        &hostAnswering2400, [](audioMasterCallback host)
        { return static_cast<TSFAudioEffectX*>(new ResonautPlugin(host)); });
    if (!effect)
    {
        std::fprintf(stderr, "the effect could not be made\n");
        std::exit(1);
    }
    const fs::path chunks = seedFolder("resonaut", "fuzz_resonaut_chunks");
    write(chunks / "bank", selected(false, chunkOf(effect, false)));
    for (int n = 0; n < effect->numPrograms; ++n)
    {
        effect->dispatcher(effect, effSetProgram, 0, n, nullptr, 0.0f);
        char name[32];
        std::snprintf(name, sizeof name, "program-%02d", n);
        write(chunks / name, selected(true, chunkOf(effect, true)));
    }
    effect->dispatcher(effect, effSetProgram, 0, 0, nullptr, 0.0f);
    write(seedFolder("runtime", "fuzz_find_chunk") / "program", chunkOf(effect, true));
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

/** The framework test effect's bank and program. */
void testEffectChunks()
{
    testing::ShellTestHost::reset();
    testing::ShellTestEffect effect(&testing::ShellTestHost::callback);
    effect.setRegistryFactory([]() -> QLRegistry* { return nullptr; });
    effect.initialise();
    const fs::path folder = seedFolder("shell", "fuzz_chunk_reader");
    write(folder / "bank", selected(false, chunkOf(effect.getAeffect(), false)));
    write(folder / "program", selected(true, chunkOf(effect.getAeffect(), true)));
}

template <class Key>
Key& addKey(QLRegistry& registry, REGKeyHandle parent, const char* name)
{
    REGKeyHandle handle = 0;
    registry.createKey(parent, name, Key().getTypeInfo(), &handle);
    return *static_cast<Key*>(registry.keyOf(handle));
}

/** A preference tree as the plug-in keeps it (the effect's key with its three subkeys, the
    support-menu switch, the preset folder) and a value of each common type. */
void preferenceTrees()
{
    QLRegistry* registry = QLRegistry::create();
    registry->initialise();
    REGKeyHandle effects = 0, resonaut = 0, presets = 0, publicKey = 0, unused = 0;
    registry->createKey(rootKeyHandle, "Effects", REGType::folder, &effects);
    registry->createKey(effects, "Resonaut", REGType::folder, &resonaut);
    registry->createKey(resonaut, "Static", REGType::folder, &unused);
    registry->createKey(resonaut, "Public", REGType::folder, &publicKey);
    registry->createKey(resonaut, "Private", REGType::folder, &unused);
    registry->createKey(rootKeyHandle, "EnableSupportMenu", REGType::folder, &unused);
    registry->createKey(rootKeyHandle, "Presets", REGType::folder, &presets);
    addKey<REGStringKey>(*registry, presets, "Resonaut").setValue("/home/user/Presets");
    addKey<REGFloatKey>(*registry, publicKey, "Level@0000").setValue(0.5f);
    addKey<REGChunkKey>(*registry, publicKey, "Curve@0001").setValue({0, 1, 0xFE});
    addKey<REGBoolKey>(*registry, publicKey, "Flag@0002").setValue(true);
    addKey<REGInt32Key>(*registry, publicKey, "Count@0003").setValue(42);

    CommonMemStreamWrapper binary;
    registry->saveBinary(binary.get());
    const Bytes binaryBytes = binary.bytes();
    write(seedFolder("registry", "fuzz_registry_binary") / "preferences", binaryBytes);
    write(seedFolder("runtime", "fuzz_find_chunk") / "preferences", binaryBytes);

    CommonMemStreamWrapper text;
    registry->saveText(text.get());
    write(seedFolder("registry", "fuzz_registry_text") / "preferences", text.bytes());
    registry->Release();

    // The registry store's file: the key the preference tree is kept under, one value of each
    // kind.
    Platform::RegistryHive hive;
    Platform::RegistryKey* key = hive.create("Software\\Quillon\\QLPluginRegistry");
    key->setValue("Tree", Platform::RegistryValue::fromBinary(binaryBytes.data(), 16));
    key->setValue("Version", Platform::RegistryValue::fromDword(256));
    key->setValue("Presets", Platform::RegistryValue::fromString("Presets/Resonaut"));
    hive.create("Software\\Quillon\\Empty");
    const std::string hiveText = hive.toText();
    write(seedFolder("platform", "fuzz_registry_store") / "store",
          Bytes(hiveText.begin(), hiveText.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !fs::is_directory(argv[1]))
    {
        std::fprintf(stderr, "usage: %s <plugin source folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    // The effect reads its preferences at start: never the user's own.
    const fs::path config = fs::temp_directory_path() / "resonaut-fuzz-seeds-config";
    fs::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    resonautChunks();
    testEffectChunks();
    preferenceTrees();
    fs::remove_all(config);
    return 0;
}
