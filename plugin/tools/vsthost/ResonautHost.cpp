// resonaut-host: a command-line VST 2 host for trying and testing effects.
//
//   resonaut-host info PLUGIN
//   resonaut-host params PLUGIN
//   resonaut-host programs PLUGIN
//   resonaut-host render PLUGIN [--program N] (--in FILE.wav | --noise SECONDS)
//                 --out FILE.wav [--rate HZ] [--block FRAMES]
//   resonaut-host chunk-roundtrip PLUGIN
//
// Exit code 0 on success, 1 when loading, rendering or a check fails, 2 on
// a usage error.

#include "tools/vsthost/VstHostedPlugin.h"
#include "tools/vsthost/VstOfflineRenderer.h"
#include "tools/vsthost/WavReader.h"
#include "tools/vsthost/WavWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Tessera;

namespace
{

const char* const usage =
    "usage: resonaut-host info|params|programs|chunk-roundtrip PLUGIN\n"
    "       resonaut-host render PLUGIN [--program N] (--in FILE.wav | --noise SECONDS)\n"
    "                     --out FILE.wav [--rate HZ] [--block FRAMES]\n";

// info puts these questions to the plug-in one by one and prints the answers in this order.
const char* const canDoQueries[] = {"1in1out",
                                    "1in2out",
                                    "2in1out",
                                    "2in2out",
                                    "2in4out",
                                    "4in2out",
                                    "4in4out",
                                    "4in8out",
                                    "8in4out",
                                    "8in8out",
                                    "receiveVstEvents",
                                    "receiveVstMidiEvent",
                                    "receiveVstMidiEvents",
                                    "sendVstEvents",
                                    "sendVstMidiEvent",
                                    "receiveVstTimeInfo",
                                    "offline",
                                    "bypass",
                                    "midiProgramNames",
                                    "LiveWithoutToolbar",
                                    "noRealTime"};

// Accepts the text only if strtod consumed all of it: "48000" passes, while "48k" stops at the k
// and fails. Empty text, "nan", "inf" and overflow such as "1e999" fail as well. value is
// overwritten even on failure, so callers must not use it then.
bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// Stricter than parseNumber: from_chars takes no leading space or plus sign, and a number too
// large for int is an error. Text left over, as in "512x", fails too. When no number can be read,
// value keeps what it had.
bool parseInt(const std::string& text, int& value)
{
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last;
}

// Shows an id as four characters, highest byte first, so 0x41424344 gives "ABCD". Bytes outside
// printable ASCII become '?', which keeps control characters off the terminal.
std::string fourCC(int id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // The cast to unsigned keeps the shift free of sign extension for ids with the top bit
        // set.
        const char c = static_cast<char>((static_cast<unsigned>(id) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// Every name brings its own leading space, so the result can follow the hex value directly and is
// empty when no known flag is set. A bit missing from the table shows up only in that hex value.
std::string flagNames(int flags)
{
    const std::pair<int, const char*> names[] = {
        {effFlagsHasEditor, "hasEditor"},
        {effFlagsCanMono, "canMono"},
        {effFlagsCanReplacing, "canReplacing"},
        {effFlagsProgramChunks, "programChunks"},
        {effFlagsIsSynth, "isSynth"},
        {effFlagsNoSoundInStop, "noSoundInStop"},
        {effFlagsCanDoubleReplacing, "canDoubleReplacing"}};
    std::string text;
    for (const auto& [flag, name] : names)
        if ((flags & flag) != 0)
            text += std::string(" ") + name;
    return text;
}

// Prints the values the effect holds at the moment, so a caller that wants a certain program has
// to select it first, as programs does.
void printParameters(VstHostedPlugin& plugin)
{
    for (int i = 0; i < plugin.numParameters(); ++i)
        std::printf("  %3d %s = %s %s (%f)\n", i, plugin.parameterName(i).c_str(),
                    plugin.parameterDisplay(i).c_str(), plugin.parameterLabel(i).c_str(),
                    static_cast<double>(plugin.parameter(i)));
}

// Prints the AEffect fields as the plug-in filled them in and the rest as its own answers. Nothing
// is judged here, so the result is always 0.
int info(VstHostedPlugin& plugin, const std::string& path)
{
    const AEffect& record = plugin.record();
    std::printf("file: %s\n", path.c_str());
    std::printf("entry: %s\n", plugin.entryName().c_str());
    std::printf("name: %s\n", plugin.effectName().c_str());
    std::printf("vendor: %s\n", plugin.vendorString().c_str());
    std::printf("product: %s\n", plugin.productString().c_str());
    std::printf("unique id: '%s' (0x%08X)\n", fourCC(record.uniqueID).c_str(),
                static_cast<unsigned>(record.uniqueID));
    std::printf("version: %d\n", record.version);
    std::printf("vendor version: %d\n", plugin.vendorVersion());
    std::printf("vst version: %d\n", plugin.vstVersion());
    std::printf("inputs: %d\noutputs: %d\n", record.numInputs, record.numOutputs);
    std::printf("parameters: %d\nprograms: %d\n", record.numParams, record.numPrograms);
    std::printf("initial delay: %d\n", record.initialDelay);
    std::printf("flags: 0x%X%s\n", static_cast<unsigned>(record.flags),
                flagNames(record.flags).c_str());
    std::printf("category: %d\n", static_cast<int>(plugin.dispatch(effGetPlugCategory)));
    for (const char* query : canDoQueries)
        std::printf("canDo %s: %d\n", query, plugin.canDo(query));
    return 0;
}

int params(VstHostedPlugin& plugin)
{
    std::printf("program %d: %s\n", plugin.program(), plugin.programName().c_str());
    printParameters(plugin);
    return 0;
}

// Selects each program in turn to read its name and values, and so leaves the last one selected.
int programs(VstHostedPlugin& plugin)
{
    for (int p = 0; p < plugin.numPrograms(); ++p)
    {
        // The name is asked for by index before the switch and compared with the one reported
        // after it. A difference between the two is printed rather than treated as a failure.
        const auto indexed = plugin.programNameIndexed(p);
        plugin.setProgram(p);
        std::printf("program %d: %s", p, plugin.programName().c_str());
        if (indexed && *indexed != plugin.programName())
            std::printf(" (indexed name: %s)", indexed->c_str());
        std::printf("\n");
        printParameters(plugin);
    }
    return 0;
}

// Compares the current values with a tolerance of 1e-6 and stops at the first difference, which it
// prints. The count comes from a, so b must have at least as many parameters; both are instances
// of the same plug-in here.
bool sameParameters(VstHostedPlugin& a, VstHostedPlugin& b)
{
    for (int i = 0; i < a.numParameters(); ++i)
        if (std::fabs(a.parameter(i) - b.parameter(i)) > 1e-6f)
        {
            std::printf("  parameter %d differs: %f and %f\n", i,
                        static_cast<double>(a.parameter(i)), static_cast<double>(b.parameter(i)));
            return false;
        }
    return true;
}

// Carries the state of one instance over to a second one, first as a bank chunk and then as a
// program chunk. Each kind passes if the second instance accepts the bytes, returns the very same
// bytes and ends up with equal parameters. A plug-in without chunk support counts as a failure.
int chunkRoundtrip(const std::string& path, const VstHostedPlugin::Settings& settings)
{
    std::string error;
    auto first = VstHostedPlugin::load(path, settings, error);
    // The second load is tried only after the first succeeded, so error still holds the message of
    // the load that failed.
    auto second = first ? VstHostedPlugin::load(path, settings, error) : nullptr;
    if (!first || !second)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if ((first->record().flags & effFlagsProgramChunks) == 0)
    {
        std::printf("the effect does not hand its state over as chunks\n");
        return 1;
    }
    // Move the first instance away from its factory state so that the round
    // trip carries something.
    if (first->numPrograms() > 1)
        first->setProgram(first->numPrograms() - 1);
    // Gives 1/8 to 7/8 in a repeating pattern: parameter 0 gets 0.125, 6 gets 0.875 and 7 gets
    // 0.125 again. Neighbours differ, the ends 0 and 1 are avoided, and eighths are exact in a
    // float.
    for (int i = 0; i < first->numParameters(); ++i)
        first->setParameter(i, static_cast<float>(i % 7 + 1) / 8.0f);

    bool ok = true;
    for (bool isProgram : {false, true})
    {
        const char* kind = isProgram ? "program" : "bank";
        const auto bytes = first->chunk(isProgram);
        // A missing chunk fails the whole check, but the loop goes on so that the other kind is
        // still reported.
        if (!bytes)
        {
            std::printf("%s chunk: none\n", kind);
            ok = false;
            continue;
        }
        // A program chunk describes just the current program, so the receiver first selects the
        // program the bytes came from.
        if (isProgram)
            second->setProgram(first->program());
        const bool accepted = second->setChunk(*bytes, isProgram);
        second->setProgram(first->program()); // compare the same program
        const auto back = second->chunk(isProgram);
        // "read back" is therefore reported as different also when the chunk was refused or none
        // came back.
        const bool same = accepted && back && *back == *bytes;
        const bool values = sameParameters(*first, *second);
        std::printf("%s chunk: %zu bytes, accepted %s, read back %s, parameters %s\n", kind,
                    bytes->size(), accepted ? "yes" : "no", same ? "identical" : "different",
                    values ? "equal" : "different");
        ok = ok && same && values;
    }
    std::printf("chunk round trip: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}

// Makes two channels of white noise between -0.5 and 0.5. The frame count is cut to a whole
// number, so 0.5 seconds at 44100 Hz gives 22050 frames, and 0 seconds gives empty channels.
WavAudio noise(double seconds, double rate)
{
    WavAudio audio;
    audio.sampleRate = static_cast<std::uint32_t>(rate);
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::mt19937 generator(1); // the same noise on every run
    std::uniform_real_distribution<float> amplitude(-0.5f, 0.5f);
    audio.channels.assign(2, std::vector<float>(frames));
    // Values are drawn frame by frame, one per channel, so the channels differ and a longer signal
    // starts with the same samples as a shorter one. Swapping the loops would change the noise for
    // every length.
    for (std::size_t i = 0; i < frames; ++i)
        for (auto& channel : audio.channels)
            channel[i] = amplitude(generator);
    return audio;
}

// Checks all options before anything is read or loaded, so a usage error returns 2 without running
// plug-in code. Later failures return 1.
int render(const std::string& path, const std::map<std::string, std::string>& options)
{
    double rate = 48000.0, seconds = 0.0;
    // A program of -1 means that none was asked for, and the effect keeps the one it starts with.
    int block = 512, program = -1;
    // The tests run from left to right, so each range check sees the value just parsed, or the
    // default if the option is absent. The counts of --in and --noise are each 0 or 1; equal
    // counts mean both or neither were given, and exactly one is required.
    if ((options.count("--rate") && !parseNumber(options.at("--rate"), rate)) || rate < 1.0 ||
        rate > 768000.0 || (options.count("--block") && !parseInt(options.at("--block"), block)) ||
        block < 1 || block > 65536 ||
        (options.count("--program") && !parseInt(options.at("--program"), program)) ||
        !options.count("--out") || (options.count("--in") == options.count("--noise")) ||
        (options.count("--noise") &&
         (!parseNumber(options.at("--noise"), seconds) || seconds < 0.0 || seconds > 3600.0)))
    {
        std::fputs(usage, stderr);
        return 2;
    }

    WavAudio input;
    if (options.count("--in"))
    {
        const WavResult result = WavReader::readFile(options.at("--in"), input);
        if (result != WavResult::ok)
        {
            std::fprintf(stderr, "cannot read %s: %s\n", options.at("--in").c_str(),
                         describe(result));
            return 1;
        }
        // An explicit --rate wins over the rate in the file. This has to be settled before the
        // load below, which passes the rate to the plug-in.
        if (!options.count("--rate"))
            rate = input.sampleRate;
    }
    else
    {
        input = noise(seconds, rate);
    }

    std::string error;
    // The braces fill Settings by position, so they depend on the order of its fields: sample
    // rate, then block size.
    auto plugin = VstHostedPlugin::load(path, {rate, block}, error);
    if (!plugin)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (program >= 0)
    {
        // The upper limit is known only once the plug-in is loaded, so this check cannot join the
        // others above.
        if (program >= plugin->numPrograms())
        {
            std::fprintf(stderr, "program %d does not exist (the effect has %d)\n", program,
                         plugin->numPrograms());
            return 1;
        }
        plugin->setProgram(program);
    }
    WavAudio output;
    if (!VstOfflineRenderer::render(*plugin, input, block, output, error))
    {
        std::fprintf(stderr, "cannot render: %s\n", error.c_str());
        return 1;
    }
    // The header takes whole hertz, so a fractional rate is cut: 44100.5 is written as 44100.
    output.sampleRate = static_cast<std::uint32_t>(rate);
    if (WavWriter::writeFile(options.at("--out"), output) != WavResult::ok)
    {
        std::fprintf(stderr, "cannot write %s\n", options.at("--out").c_str());
        return 1;
    }
    // The samples are checked after the file has been written, so a bad result can still be looked
    // at. A NaN clears finite but leaves peak alone, because std::max keeps its first argument
    // when the comparison is false; an infinity shows in both.
    float peak = 0.0f;
    bool finite = true;
    for (const auto& channel : output.channels)
        for (float v : channel)
        {
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
    std::printf("rendered %zu frames, %zu channels at %.0f Hz, block %d, program %d: peak %f%s\n",
                output.frames(), output.channels.size(), rate, block, plugin->program(),
                static_cast<double>(peak), finite ? "" : ", NOT FINITE");
    return finite ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    std::map<std::string, std::string> options;
    // Options come in name and value pairs, and a name without a value is a usage error. The word
    // after a name is taken as its value whatever it looks like, and a repeated option keeps the
    // last value.
    for (int i = 3; i < argc; i += 2)
    {
        if (i + 1 >= argc)
        {
            std::fputs(usage, stderr);
            return 2;
        }
        options[argv[i]] = argv[i + 1];
    }

    // These two commands load the plug-in themselves: render must know rate and block size first,
    // and the round trip needs two instances.
    if (command == "render")
        return render(path, options);
    if (command == "chunk-roundtrip")
        return chunkRoundtrip(path, {});
    // An unknown command is turned away before the load, so a typing error returns 2 without
    // running plug-in code.
    if (command != "info" && command != "params" && command != "programs")
    {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string error;
    auto plugin = VstHostedPlugin::load(path, {}, error);
    if (!plugin)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (command == "info")
        return info(*plugin, path);
    if (command == "params")
        return params(*plugin);
    return programs(*plugin);
}
