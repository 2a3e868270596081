#pragma once

#include "platform/vst2/VstModule.h"
#include "tools/vsthost/VstHostCallback.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessera
{

/**
 * One VST 2 effect loaded from a plug-in file and driven as a host does,
 * with everything the plug-in answers treated as untrusted: a missing or
 * malformed record is refused at load, implausible counts are refused,
 * texts are read through a large zeroed buffer and cut at its end, chunks
 * are checked for a pointer and a plausible length before they are copied.
 *
 * Lifetime: effOpen at load; suspend (if resumed) and effClose when the
 * object goes, before the file is unloaded.
 */
class VstHostedPlugin
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
    };

    /** Limits beyond which a plug-in's answers are taken as broken. */
    static constexpr int maxChannels = 64;
    static constexpr int maxCount = 100000; // parameters, programs
    static constexpr VstIntPtr maxChunkBytes = 256 * 1024 * 1024;
    /** Bytes we give a plug-in for any text; many write past the interface's limits. */
    static constexpr int textBufferBytes = 1024;

    static std::unique_ptr<VstHostedPlugin> load(const std::string& path, const Settings& settings,
                                                 std::string& error);
    ~VstHostedPlugin();

    VstHostedPlugin(const VstHostedPlugin&) = delete;
    VstHostedPlugin& operator=(const VstHostedPlugin&) = delete;

    const AEffect& record() const { return *effect; }
    const std::string& entryName() const { return module->entryName(); }
    VstHostCallback& host() { return callback; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    std::string effectName();
    std::string vendorString();
    std::string productString();
    int vendorVersion();
    int vstVersion();
    /** 1 yes, -1 no, 0 don't know. */
    int canDo(const std::string& text);

    int numParameters() const { return effect->numParams; }
    int numPrograms() const { return effect->numPrograms; }
    std::string parameterName(int index);
    std::string parameterDisplay(int index);
    std::string parameterLabel(int index);
    float parameter(int index);
    void setParameter(int index, float value);

    int program();
    void setProgram(int index);
    std::string programName();
    /** The name by index without switching program, when the plug-in answers that request. */
    std::optional<std::string> programNameIndexed(int index);

    /** The bank (isProgram false) or current program state; nothing when the plug-in has none. */
    std::optional<std::vector<std::uint8_t>> chunk(bool isProgram);
    bool setChunk(const std::vector<std::uint8_t>& bytes, bool isProgram);

    void resume();
    void suspend();
    bool canProcess() const;
    /** One block through processReplacing, or through process into cleared outputs. */
    void process(float** inputs, float** outputs, int frames);

private:
    VstHostedPlugin(std::unique_ptr<VstModule> module, const Settings& settings);
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);

    std::unique_ptr<VstModule> module;
    VstHostCallback callback;
    AEffect* effect = nullptr;
    bool resumed = false;
};

} // namespace Tessera
