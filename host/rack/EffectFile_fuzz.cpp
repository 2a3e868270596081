// The effect-file reader on arbitrary input, with only the built-in plug-in
// format, so nothing outside the program is loaded. The first byte chooses
// whether the rest is a file's bytes (decryption and padding) or the
// document text inside a well-encrypted file (parsing and restoring).

#include "rack/EffectFileCipher.h"
#include "rack/FilterGraph.h"
#include "rack/InternalPluginFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
struct Rack
{
    Rack()
    {
        formats.addFormat(new sonaro::InternalPluginFormat());
        graph = std::make_unique<sonaro::FilterGraph>(formats, file.getParentDirectory());
    }
    // JUCE's GUI set-up connects to ":0.0" without DISPLAY, which may be another test's
    // private server: a name no server has keeps the fuzzer off every display. Set
    // before the set-up below, members being made in order.
    bool offDisplays = std::getenv("DISPLAY") != nullptr
                       || ::setenv("DISPLAY", ":sonaro-fuzzer-has-no-display", 1) == 0;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("sonaro-fuzz-effect", ".efx");
    std::unique_ptr<sonaro::FilterGraph> graph;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rack rack;
    if (size == 0)
        return 0;
    juce::MemoryBlock bytes(data + 1, size - 1);
    if (data[0] & 1)
        bytes = sonaro::EffectFileCipher::encrypt(juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                                                         int(bytes.getSize())));
    rack.file.replaceWithData(bytes.getData(), bytes.getSize());
    (void)rack.graph->loadDocument(rack.file);
    return 0;
}
