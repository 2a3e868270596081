#pragma once

#include "platform/vst2/AudioEffectX.h"
#include "runtime/CommonResult.h"
#include "runtime/CommonStreamWrapper.h"
#include "shell/TSFEmbeddedConfiguration.h"
#include "shell/TSFVstPresetArray.h"

#include <atomic>
#include <thread>
#include <cstdint>
#include <functional>
#include <memory>

namespace Tessera
{

class IQLRegistry;
class QLRegistry;
class TSFEffectEditor;
class TSFPluginAlgorithm;
class TSFVstPreset;
struct TSFEffectLayout;

/**
 * The framework's effect: sits between the SDK's AudioEffectX and an effect
 * (which implements setUp). It owns the effect's algorithm, editor and program
 * bank, answers the host's requests from the current program, hands parameter
 * changes to the algorithm, passes audio through whenever the algorithm cannot
 * run, hands its state to the host as chunks and keeps its preference values in
 * the preference registry.
 *
 * Life: constructed (by the entry function) -> initialise (setUp, preferences)
 * -> resume/suspend any number of times -> destroyed (shutDown). Failing
 * framework operations throw their negative result codes; the host-facing
 * requests catch them.
 *
 * Threads: the dispatcher, setParameter and getParameter come from the host's
 * user-interface or automation thread; process, processReplacing and
 * processEvents from its audio thread. No lock is taken: the audio side reads
 * single 32-bit words (state flags, parameter values, changed marks), and sample
 * rate and block size change only while the effect is suspended.
 */
class TSFAudioEffectX : public AudioEffectX
{
public:
    /** Bits of the run state (stateFlags). */
    enum StateFlag : std::uint32_t
    {
        stateRunning = 1,            ///< set by resume, cleared by suspend
        stateEditorOpen = 8,         ///< set while the host has the editor open
        stateProgramsAreChunks = 16, ///< mirrors programsAreChunks
        stateSupportMenu = 32,       ///< the preference registry enables the support menu
        stateInProgramChange = 64,   ///< between effBeginSetProgram and effEndSetProgram
        stateInitialised = 128       ///< initialise completed
    };

    static constexpr std::int32_t defaultChunkVersion = 256;
    static constexpr std::int32_t defaultLowestChunkVersion = 256;
    static constexpr std::int32_t defaultHighestChunkVersion = 409;
    /** The preference tree all instances share. */
    static constexpr const char* registryName = "QLPluginRegistry";
    /** Framework vendor, answered to effGetVendorString and the short-vendor query. */
    static constexpr const char* vendorName = "Quillon";
    /** Vendor-specific request indexes. */
    static constexpr VstInt32 vendorShortName = CCONST('Q', 'L', 'A', 'U');
    static constexpr VstInt32 vendorWheel = CCONST('s', 't', 'C', 'A');
    static constexpr VstIntPtr vendorWheelValue = CCONST('W', 'h', 'e', 'e');

    /** Makes a registry holding one reference (QLRegistryNative over the user's
        store unless replaced). */
    using RegistryFactory = std::function<QLRegistry*()>;

    /** Starts with no programs and no parameters; the set-up sets the real counts.
        Throws Result::outOfMemory when the chunk buffer cannot be made. */
    explicit TSFAudioEffectX(audioMasterCallback audioMaster);
    /** Runs shutDown. */
    ~TSFAudioEffectX() override;

    /** setUp, then the preference values and the support-menu switch from the
        preference registry (skipped when it cannot be opened), then the
        initialised state. Answers setUp's failure. */
    CommonResult initialise();
    /** Suspends, saves the preference values (only after a completed initialise),
        then destroys editor, algorithm and programs. Runs once. */
    void shutDown();

    bool hasStateFlags(std::uint32_t mask) const { return (getStateFlags() & mask) == mask; }
    std::uint32_t getStateFlags() const { return stateFlags.load(std::memory_order_acquire); }
    void setStateFlags(std::uint32_t mask) { stateFlags.fetch_or(mask, std::memory_order_acq_rel); }
    void clearStateFlags(std::uint32_t mask)
    {
        stateFlags.fetch_and(~mask, std::memory_order_acq_rel);
    }

    /** Stores the algorithm (destroying any previous one), tells it its effect,
        makes program the current one and pushes all parameters. */
    void attachAlgorithm(std::unique_ptr<TSFPluginAlgorithm> algorithm, int program);
    /** Takes ownership of the editor and sets the has-editor flag. */
    void attachEditor(TSFEffectEditor* editor);
    TSFPluginAlgorithm* getAlgorithm() const { return algorithm.get(); }
    TSFEffectEditor* getTSFEditor() const { return tsfEditor; }
    TSFVstPresetArray& getPresetArray() { return *programs; }
    const TSFVstPresetArray& getPresetArray() const { return *programs; }
    TSFVstPreset* getCurrentPreset() const { return currentProgram; }
    /** Program count from the bank, host parameter count from its first program. */
    void updateCountsFromBank();

    void setChunkVersions(std::int32_t written, std::int32_t lowest, std::int32_t highest);
    /** Version of the last chunk read; 0 until one is read. */
    std::int32_t getLastChunkVersion() const { return lastChunkVersion; }
    std::uint32_t getUniqueID() const { return std::uint32_t(cEffect.uniqueID); }
    /** The SDK flag and stateProgramsAreChunks together. */
    void setProgramsAreChunks(bool state);
    /** Unique identifier, declared pins, mono flag; replacing processing and programs
        as chunks are switched on. */
    void applyLayout(const TSFEffectLayout& layout);
    const TSFEmbeddedConfiguration& getEmbeddedConfiguration() const { return configuration; }

    /** Marks every parameter of the current program changed and, unless a program
        change is in progress, hands all of them to the algorithm: at once while the
        effect is suspended, at the start of the next block while it runs. */
    void pushAllParameters();
    /** Audio thread (or any thread while suspended), holding the program guard: hands
        each marked parameter to the algorithm and clears its mark. */
    void flushParameterChanges();
    /** After parameter index of the current program was set: deferred parameters are
        only marked, others go to the algorithm at once while suspended, at the start
        of the next block while running; -1 hands all over. */
    void parameterHandOff(int index);

    /** The program guard: held by the user-interface thread while it reads or changes
        the programs, the current program or a parameter's value or mark, and tried by
        the audio thread at the start of a block, which takes the changes handed off
        meanwhile and never waits: when the guard is held it takes them a block later.
        The user-interface side may nest (an editor answering a parameter change
        changes parameters too). A host that sets parameters from its audio thread
        (automation) takes the guard there like a user-interface call, and may then
        wait out a user-interface call in progress; nothing that holds the guard
        waits for anything else. */
    class ProgramGuard
    {
    public:
        explicit ProgramGuard(TSFAudioEffectX& effect);
        ~ProgramGuard();
        ProgramGuard(const ProgramGuard&) = delete;
        ProgramGuard& operator=(const ProgramGuard&) = delete;

    private:
        TSFAudioEffectX& effect;
        bool nested;
    };
    std::int32_t getPendingBlockSize() const { return pendingBlockSize.load(); }

    /** Reads and writes the preference values below the effect's key. */
    void loadPreferences(IQLRegistry& registry);
    void savePreferences(IQLRegistry& registry);
    /** Replaces the registry the effect opens at start-up and shutdown (tests). */
    void setRegistryFactory(RegistryFactory factory) { registryFactory = std::move(factory); }

    /** The effect name used for its registry key and files; the embedded
        "effectName", or empty. */
    std::string getEffectNameText() const;

    // Requests of the host --------------------------------------------------
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;

    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool copyProgram(VstInt32 destination) override;
    bool beginSetProgram() override;
    bool endSetProgram() override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;

    void suspend() override;
    void resume() override;
    void process(float** inputs, float** outputs, VstInt32 frames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    VstInt32 processEvents(VstEvents* events) override;
    VstInt32 fxIdle() override;

    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override { return 0; }
    VstInt32 canDo(char* text) override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

protected:
    /** The effect's set-up: layout, programs (updateCountsFromBank), algorithm
        (attachAlgorithm) and editor. A negative answer or a thrown code fails. */
    virtual CommonResult setUp() = 0;

    /** Copies (or adds) the inputs to the outputs, frames samples each; see the
        pass-through rules in the implementation. */
    void passThrough(float** inputs, float** outputs, VstInt32 frames, bool accumulate) const;

private:
    void processBlock(float** inputs, float** outputs, VstInt32 frames, bool accumulate);
    bool channelsPresent(float** inputs, float** outputs) const;
    void resumeSteps();
    void writeChunk(bool isPreset);
    void readChunk(bool isPreset);
    TSFParameterBase* currentParameter(VstInt32 index) const;
    void openRegistryAndLoad();
    void openRegistryAndSave();

    /** Audio thread: applies what the user-interface thread handed off, when the
        program guard is free. */
    void takeHandedOffChanges();
    /** Audio thread, holding the program guard: controllers mapped to parameters. */
    void applyMidiTable(VstEvents* events);

    std::atomic<std::uint32_t> stateFlags{0};
    std::atomic<bool> programBusy{false};           ///< the program guard is held
    std::atomic<std::thread::id> programGuardOwner{}; ///< the user-interface thread holding it
    std::atomic<bool> allParametersPending{false};  ///< a hand-over of all parameters waits
    std::atomic<std::int32_t> pendingBlockSize{0};
    std::unique_ptr<TSFPluginAlgorithm> algorithm;
    TSFEffectEditor* tsfEditor = nullptr; // owned through the SDK's editor pointer
    std::unique_ptr<TSFVstPresetArray> programs;
    TSFVstPreset* currentProgram = nullptr;
    std::unique_ptr<CommonMemStreamWrapper> chunkBuffer;
    std::int32_t chunkVersion = defaultChunkVersion;
    std::int32_t lowestChunkVersion = defaultLowestChunkVersion;
    std::int32_t highestChunkVersion = defaultHighestChunkVersion;
    std::int32_t lastChunkVersion = 0;
    TSFEmbeddedConfiguration configuration;
    RegistryFactory registryFactory;
    bool shutDownDone = false;
};

} // namespace Tessera
