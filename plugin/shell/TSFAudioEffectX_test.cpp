/*
 * Plays the host against a small test effect: requests go through the dispatcher or straight to
 * the effect, and the results are read back from the AEffect record, the answered texts, the audio
 * buffers and the test algorithm. The fixture hands over an effect that is initialised but
 * suspended, so parameter changes reach the algorithm on the calling thread until effMainsChanged
 * with 1 starts it. The algorithm's changes list is the main witness: it holds a parameter index
 * for a single hand-over and -1 for a hand-over of everything. Tests clear that list just before
 * the step they measure, because attaching, resuming and program changes add entries too.
 */
#include "shell/TSFAudioEffectX.h"

#include "shell/TSFEffectEditor.h"
#include "shell/testing/ShellTestFixture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Tessera
{
namespace
{

using testing::ShellTestFixture;
using testing::ShellTestHost;
using testing::StereoBuffers;
namespace P = testing::ShellTestParameter;

class AudioEffectRequests : public ShellTestFixture
{
};

/** Records what the effect tells its editor. */
class RecordingEditor : public TSFEffectEditor
{
public:
    explicit RecordingEditor(TSFAudioEffectX* e) : TSFEffectEditor(e) {}
    // Keeps the index and drops the value, so a test can compare which parameters were announced
    // and in what order.
    void setParameter(int index, float) override { parameters.push_back(index); }
    void programChanged() override { ++programChanges; }
    void setChannelCounts(int in, int out) override { counts = {in, out}; }
    // The true answer stands for a handled wheel move; the wheel test expects the dispatcher to
    // turn it into 1.
    bool onWheel(float distance) override
    {
        wheel = distance;
        return true;
    }
    std::vector<int> parameters;
    int programChanges = 0;
    // Starts at a pair that no successful resume here reports, so a later (1, 2) proves that the
    // call was made.
    std::pair<int, int> counts{0, 0};
    float wheel = 0.0f;
};

} // namespace

// Reads the state that the fixture leaves behind before any request has changed it; the other
// tests build on these counts and flags.
TEST_F(AudioEffectRequests, FreshInstanceReportsCountsNamesAndFlags)
{
    const AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->numParams, P::hostCount);
    EXPECT_EQ(record->numPrograms, P::programCount);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    // CCONST packs the four characters into one 32-bit integer, the form in which the record
    // carries the identifier.
    EXPECT_EQ(record->uniqueID, CCONST('Q', 'R', 's', 'n'));
    EXPECT_TRUE(record->flags & effFlagsCanReplacing);
    EXPECT_TRUE(record->flags & effFlagsProgramChunks);
    EXPECT_TRUE(record->flags & effFlagsCanMono);
    EXPECT_FALSE(record->flags & effFlagsHasEditor) << "no editor was constructed";
    // hasStateFlags is true when all bits of the mask are set, here 128 + 16 = 144; one missing
    // bit would fail the check.
    EXPECT_TRUE(effect->hasStateFlags(TSFAudioEffectX::stateInitialised |
                                      TSFAudioEffectX::stateProgramsAreChunks));
    EXPECT_FALSE(effect->hasStateFlags(TSFAudioEffectX::stateRunning));

    // Filled beforehand so that a request which answers 1 without writing a text fails the
    // comparison.
    char text[256] = "x";
    EXPECT_EQ(dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "Resonaut");
    EXPECT_EQ(dispatch(effGetProductString, 0, 0, text), 1);
    EXPECT_STREQ(text, "QUILLON Resonaut");
    EXPECT_EQ(dispatch(effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Quillon");
    EXPECT_EQ(dispatch(effGetVendorVersion), 0);
    EXPECT_EQ(dispatch(effGetVstVersion), 2200);
    EXPECT_EQ(dispatch(effVendorSpecific, CCONST('Q', 'L', 'A', 'U'), 0, text), 1);
    EXPECT_STREQ(text, "QUILLON");
}

// The answers follow the VST 2 convention: 1 for yes, -1 for no and 0 for don't know. A string the
// effect has no entry for must therefore give 0 and not -1, as the singular "receiveVstMidiEvent"
// shows.
TEST_F(AudioEffectRequests, CanDoAnswersFromTheEmbeddedConfiguration)
{
    const struct
    {
        const char* text;
        VstIntPtr answer;
    } cases[] = {{"2in2out", 1},
                 {"2in4out", -1},
                 {"1in1out", 1},
                 {"receiveVstEvents", 1},
                 {"receiveVstMidiEvents", -1},
                 {"receiveVstMidiEvent", 0},
                 {"sendVstTimeInfo", 0},
                 {"noRealTime", 0}};
    for (const auto& c : cases)
    {
        // canDo takes a writable char pointer, so the literal is copied first; the longest one
        // here has 20 characters and fits.
        char text[64];
        std::strcpy(text, c.text);
        EXPECT_EQ(dispatch(effCanDo, 0, 0, text), c.answer) << c.text;
    }
}

TEST_F(AudioEffectRequests, ParameterTextsComeFromTheCurrentProgram)
{
    char text[64];
    effect->getParameterName(P::gain, text);
    EXPECT_STREQ(text, "Gain");
    effect->getParameterLabel(P::gain, text);
    EXPECT_STREQ(text, "dB");
    effect->getParameterDisplay(P::gain, text);
    EXPECT_STREQ(text, "+0.0");

    char typed[] = "-6";
    EXPECT_EQ(dispatch(effString2Parameter, P::gain, 0, typed), 1);
    // Gain runs linearly from -24 dB at 0 to +12 dB at 1, a span of 36 dB, so -6 dB lies at (-6 +
    // 24) / 36 = 0.5.
    EXPECT_FLOAT_EQ(effect->getParameter(P::gain), 18.0f / 36.0f);
    EXPECT_EQ(effect->testAlgorithm().changes.back(), P::gain) << "a typed value reaches the sound";
    EXPECT_EQ(dispatch(effString2Parameter, P::gain, 0, nullptr), 1) << "the capability query";
}

TEST_F(AudioEffectRequests, OutOfRangeParameterIndexesChangeNothing)
{
    // A reference to the live list, while the size below is a copy; any hand-over caused by a bad
    // index would make the two differ at the end.
    auto& changes = effect->testAlgorithm().changes;
    const std::size_t before = changes.size();
    // Covers one below the range, a little above it, far above it and the smallest integer, which
    // would break an index check that negates or subtracts.
    for (VstInt32 index : {-1, P::hostCount + 10, 1000000, std::numeric_limits<VstInt32>::min()})
    {
        effect->setParameter(index, 0.7f);
        EXPECT_EQ(effect->getParameter(index), 0.0f) << index;
        // Set again for every index, so the one comparison below covers all three text requests.
        char text[32] = "untouched";
        effect->getParameterName(index, text);
        effect->getParameterDisplay(index, text);
        effect->getParameterLabel(index, text);
        EXPECT_STREQ(text, "untouched") << index;
    }
    EXPECT_EQ(changes.size(), before);
}

TEST_F(AudioEffectRequests, ParametersReachTheAlgorithmAtOnceOrAtTheNextBlock)
{
    auto& changes = effect->testAlgorithm().changes;
    changes.clear();
    // The effect is still suspended here, so no audio thread competes and the change need not wait
    // for a block.
    effect->setParameter(P::gain, 0.25f);
    ASSERT_EQ(changes, std::vector<int>{P::gain}) << "handed over on the calling thread";

    dispatch(effMainsChanged, 0, 1);
    StereoBuffers buffers(64, 0.5f, 0.0f);
    // Resuming marks all parameters changed and the first block takes them. Without this block
    // those entries would turn up in the list after the clear and hide the one under test.
    effect->processReplacing(buffers.inputs, buffers.outputs, 64); // hands over the resume's push
    changes.clear();
    effect->setParameter(P::smooth, 0.9f);
    EXPECT_TRUE(changes.empty()) << "the deferred parameter waits for the audio thread";
    effect->processReplacing(buffers.inputs, buffers.outputs, 64);
    EXPECT_EQ(changes, std::vector<int>{P::smooth});
    changes.clear();
    effect->processReplacing(buffers.inputs, buffers.outputs, 64);
    EXPECT_TRUE(changes.empty()) << "the mark was cleared";
}

TEST_F(AudioEffectRequests, ChangesInsideAProgramChangeWaitForItsEnd)
{
    // Not deleted here: attachEditor takes ownership and the effect destroys the editor when it
    // shuts down.
    auto* editor = new RecordingEditor(effect.get());
    effect->attachEditor(editor);
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
    auto& changes = effect->testAlgorithm().changes;
    changes.clear();

    EXPECT_EQ(dispatch(effBeginSetProgram), 1);
    effect->setParameter(P::gain, 0.1f);
    effect->setParameter(P::mode, 1.0f);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(editor->parameters.empty());
    EXPECT_FLOAT_EQ(effect->getParameter(P::mode), 1.0f) << "the value itself is set";

    EXPECT_EQ(dispatch(effEndSetProgram), 1);
    // The end hands everything over once, as -1, instead of replaying gain and mode one by one.
    EXPECT_EQ(changes, std::vector<int>{-1});
    effect->setParameter(P::gain, 0.2f);
    // Holding gain alone also shows that the end of the program change did not announce the two
    // earlier changes to the editor.
    EXPECT_EQ(editor->parameters, std::vector<int>{P::gain});
}

TEST_F(AudioEffectRequests, AutomatedSetTellsTheHost)
{
    // The SDK's setParameterAutomated sets the value and also reports it to the host, which a
    // plain setParameter does not do.
    effect->setParameterAutomated(P::mode, 0.5f);
    // An assertion and not an expectation, because the next lines read element 0 and must not run
    // on an empty list.
    ASSERT_EQ(ShellTestHost::state().automated.size(), 1u);
    EXPECT_EQ(ShellTestHost::state().automated[0].index, P::mode);
    EXPECT_FLOAT_EQ(ShellTestHost::state().automated[0].value, 0.5f);
    EXPECT_FLOAT_EQ(effect->getParameter(P::mode), 0.5f);
}

TEST_F(AudioEffectRequests, ProgramRequests)
{
    char name[64];
    // Index 2 is the last of the three programs; 3 and -1 below probe the first index outside on
    // either side.
    ASSERT_EQ(dispatch(effGetProgramNameIndexed, 2, 0, name), 1);
    EXPECT_STREQ(name, "Quiet");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 3, 0, name), 0);
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, -1, 0, name), 0);

    auto* editor = new RecordingEditor(effect.get());
    effect->attachEditor(editor);
    // Written into program 0 before the switch, so finding 1.5 in program 1 afterwards can only
    // come from the copying of global values.
    effect->getPresetArray().get(0)->setPlain(P::width, 1.5); // a global value
    effect->testAlgorithm().changes.clear();
    dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(dispatch(effGetProgram), 1);
    dispatch(effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "Loud");
    EXPECT_EQ(effect->testAlgorithm().changes, std::vector<int>{-1});
    EXPECT_EQ(editor->programChanges, 1);
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::width), 1.5)
        << "global parameters follow into the new program";
    // Gain is not global, so program 1 keeps its own 6 dB instead of taking over the value of
    // program 0.
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::gain), 6.0);

    dispatch(effSetProgram, 0, 1);
    dispatch(effSetProgram, 0, 3);
    dispatch(effSetProgram, 0, -1);
    EXPECT_EQ(editor->programChanges, 1) << "same, and out-of-range, programs change nothing";
    EXPECT_EQ(dispatch(effGetProgram), 1);

    char longName[] = "A name much longer than twenty-three characters";
    dispatch(effSetProgramName, 0, 0, longName);
    dispatch(effGetProgramName, 0, 0, name);
    // The name is cut to 23 characters, which with the terminating zero fill the 24 bytes VST 2
    // allows. The buffer holds 64, so the cut is not caused by it.
    EXPECT_STREQ(name, "A name much longer than");

    // The source is the current program, 1, and the index names the destination, so program 2
    // takes over both name and values.
    EXPECT_EQ(dispatch(effCopyProgram, 2), 1);
    EXPECT_EQ(effect->getPresetArray().get(2)->getName(), "A name much longer than");
    EXPECT_DOUBLE_EQ(effect->getPresetArray().get(2)->getPlain(P::gain), 6.0);
    EXPECT_EQ(dispatch(effCopyProgram, 3), 0);
    EXPECT_EQ(dispatch(effCopyProgram, 1), 1) << "copying the current program onto itself";
    EXPECT_DOUBLE_EQ(effect->getCurrentPreset()->getPlain(P::gain), 6.0);
}

TEST_F(AudioEffectRequests, ResumeHandsRateBlockSizeAndPinCountsToTheAlgorithm)
{
    auto* editor = new RecordingEditor(effect.get());
    effect->attachEditor(editor);
    // Must be set before the resume, which is when the effect takes over the host's sample rate
    // and pin connections.
    ShellTestHost::state().sampleRate = 96000;
    ShellTestHost::state().connectedInputs = 1;
    dispatch(effSetBlockSize, 0, 256);
    dispatch(effMainsChanged, 0, 1);
    const auto& algorithm = effect->testAlgorithm();
    EXPECT_TRUE(effect->hasStateFlags(TSFAudioEffectX::stateRunning));
    EXPECT_EQ(algorithm.resumes, 1);
    EXPECT_FLOAT_EQ(algorithm.getSampleRate(), 96000.0f);
    EXPECT_EQ(algorithm.getBlockSize(), 256);
    EXPECT_EQ(algorithm.getInputCount(), 1);
    // One input because the host reports just one connected; the outputs keep their two.
    EXPECT_EQ(editor->counts, std::make_pair(1, 2));

    dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(algorithm.resumes, 1) << "a second resume does nothing";
    dispatch(effMainsChanged, 0, 0);
    dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(algorithm.suspends, 1);
    EXPECT_FALSE(effect->hasStateFlags(TSFAudioEffectX::stateRunning));

    // Set while the effect is suspended, so the flag checked below can only come from this last
    // resume.
    ShellTestHost::state().connectedOutputs = 0;
    dispatch(effMainsChanged, 0, 1);
    EXPECT_FALSE(effect->hasStateFlags(TSFAudioEffectX::stateRunning))
        << "no connected output: the resume fails and the effect stays suspended";
}

TEST_F(AudioEffectRequests, SuspendedEffectPassesAudioThroughUnchanged)
{
    effect->setParameter(P::gain, 0.0f); // -24 dB, would be heard if processed
    StereoBuffers buffers(32, 0.5f, 0.25f);
    // Infinity shows that pass-through copies samples without filtering them. It still compares
    // equal to itself, which NaN would not, so the whole-vector comparison works.
    buffers.left[3] = std::numeric_limits<float>::infinity();
    effect->processReplacing(buffers.inputs, buffers.outputs, 32);
    EXPECT_EQ(buffers.outLeft, buffers.left);
    EXPECT_EQ(buffers.outRight, buffers.right);
    effect->process(buffers.inputs, buffers.outputs, 32);
    // The replacing call left 0.5 in the output, overwriting the initial 0.25, and the
    // accumulating call adds another 0.5.
    EXPECT_FLOAT_EQ(buffers.outRight[0], 1.0f) << "accumulating adds";
}

TEST_F(AudioEffectRequests, RunningEffectProcessesThroughTheAlgorithm)
{
    effect->setParameter(P::gain, 0.5f); // -6 dB
    // Set before the resume and equal to the block below; a longer block would be passed through
    // instead of processed.
    dispatch(effSetBlockSize, 0, 64);
    dispatch(effMainsChanged, 0, 1);
    StereoBuffers buffers(64, 0.5f, 0.0f);
    effect->processReplacing(buffers.inputs, buffers.outputs, 64);
    // -6 dB is a factor of about 0.501, so the input of 0.5 comes out near 0.2506.
    EXPECT_NEAR(buffers.outLeft[10], 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
}

TEST_F(AudioEffectRequests, LongerBlocksPassThroughUntilTheNextIdle)
{
    dispatch(effSetBlockSize, 0, 64);
    dispatch(effMainsChanged, 0, 1);
    // At -6 dB a processed sample would be about 0.25, so an exact 0.5 in the output proves
    // pass-through.
    effect->setParameter(P::gain, 0.5f);
    StereoBuffers buffers(100, 0.5f, 7.0f);
    effect->processReplacing(buffers.inputs, buffers.outputs, 100);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(buffers.outLeft[std::size_t(i)], 0.5f) << i;
    for (int i = 64; i < 100; ++i)
        ASSERT_EQ(buffers.outLeft[std::size_t(i)], 7.0f) << "beyond the block size: untouched";
    EXPECT_EQ(effect->getPendingBlockSize(), 100);

    // The audio thread only notes the wanted size, 100. Idle comes from the user-interface side,
    // where the effect can apply the new size and go on running.
    EXPECT_EQ(dispatch(effIdle), 1);
    EXPECT_EQ(effect->getPendingBlockSize(), 0);
    EXPECT_EQ(effect->getBlockSize(), 100);
    EXPECT_EQ(effect->testAlgorithm().getBlockSize(), 100);
    EXPECT_TRUE(effect->hasStateFlags(TSFAudioEffectX::stateRunning));
    effect->processReplacing(buffers.inputs, buffers.outputs, 100);
    // The last of the 100 frames is checked, since a block still held to 64 would leave it
    // unprocessed.
    EXPECT_NEAR(buffers.outLeft[99], 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-6f)
        << "processed in full";
}

TEST_F(AudioEffectRequests, NullChannelPointersNeverCrashAndClearReplacingOutputs)
{
    dispatch(effMainsChanged, 0, 1);
    StereoBuffers buffers(16, 0.5f, 3.0f);
    // One missing channel is enough to bypass the algorithm for the block: the left channel is
    // copied, and the right output is cleared from its initial 3.0 so that no stale samples are
    // heard.
    float* inputs[2] = {buffers.left.data(), nullptr};
    effect->processReplacing(inputs, buffers.outputs, 16);
    EXPECT_EQ(buffers.outLeft[0], 0.5f);
    EXPECT_EQ(buffers.outRight[0], 0.0f) << "from the first missing input on, cleared";
    // A missing output is skipped and does not stop the copying of the channels after it.
    float* outputs[2] = {nullptr, buffers.outRight.data()};
    effect->processReplacing(buffers.inputs, outputs, 16);
    EXPECT_EQ(buffers.outRight[5], 0.5f);
    float* noInputs[2] = {nullptr, nullptr};
    // Assigning the same 16 samples keeps the vector's storage, so the channel pointers taken
    // earlier stay valid.
    buffers.outLeft.assign(16, 2.0f);
    effect->process(noInputs, buffers.outputs, 16);
    EXPECT_EQ(buffers.outLeft[0], 2.0f) << "accumulating leaves them alone";
    // This call and the next have no expectation of their own: returning at all, with no input
    // array or with a negative frame count, is the result.
    effect->processReplacing(nullptr, buffers.outputs, 16);
    effect->processReplacing(buffers.inputs, buffers.outputs, -5);
}

TEST_F(AudioEffectRequests, NonFiniteInputDoesNotPoisonLaterBlocks)
{
    dispatch(effSetBlockSize, 0, 32);
    dispatch(effMainsChanged, 0, 1);
    StereoBuffers bad(32, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    // Gives each channel its own kind of bad value, NaN on the left and infinity on the right,
    // within a single block.
    bad.right.assign(32, std::numeric_limits<float>::infinity());
    effect->processReplacing(bad.inputs, bad.outputs, 32);
    StereoBuffers good(32, 0.25f, 0.0f);
    effect->processReplacing(good.inputs, good.outputs, 32);
    // Checks the block after the bad one, since a value kept inside the algorithm would carry NaN
    // from one block into the next.
    for (float v : good.outLeft)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(AudioEffectRequests, WheelRequestGoesToTheEditor)
{
    EXPECT_EQ(dispatch(effVendorSpecific, CCONST('s', 't', 'C', 'A'), CCONST('W', 'h', 'e', 'e'),
                       nullptr, 2.5f),
              0)
        << "no editor";
    auto* editor = new RecordingEditor(effect.get());
    effect->attachEditor(editor);
    EXPECT_EQ(dispatch(effVendorSpecific, CCONST('s', 't', 'C', 'A'), CCONST('W', 'h', 'e', 'e'),
                       nullptr, 2.5f),
              1);
    EXPECT_FLOAT_EQ(editor->wheel, 2.5f);
}

TEST_F(AudioEffectRequests, MidiEventsReachTheirHandlerParameter)
{
    effect->getCurrentPreset()->getParameter(P::mode)->setIdentifier(7); // controller 7
    // The table is built from the parameters' identifiers, so it has to be rebuilt after one
    // changes and before events arrive.
    effect->getCurrentPreset()->buildMidiTable();
    dispatch(effSetBlockSize, 0, 16);
    dispatch(effMainsChanged, 0, 1);
    VstMidiEvent cc{};
    cc.type = kVstMidiType;
    cc.byteSize = sizeof cc;
    // Beyond the block size of 16 on purpose; the effect corrects the event in place, to the last
    // valid offset, 15.
    cc.deltaFrames = 40;
    // A control change on the first MIDI channel; the next two bytes are the controller number and
    // its value, where 127 is the full scale that becomes 1.0.
    cc.midiData[0] = char(0xB0);
    cc.midiData[1] = 7;
    cc.midiData[2] = 127;
    VstMidiEvent other = cc;
    // No parameter is mapped to controller 8, so this event must leave no entry in the changes
    // list.
    other.midiData[1] = 8;
    VstEvents events{};
    events.numEvents = 2;
    events.events[0] = reinterpret_cast<VstEvent*>(&cc);
    events.events[1] = reinterpret_cast<VstEvent*>(&other);
    effect->testAlgorithm().changes.clear();
    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, &events), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(P::mode), 1.0f);
    // No block is processed in between, so the mapped change reaches the algorithm within the
    // event call itself.
    EXPECT_EQ(effect->testAlgorithm().changes, std::vector<int>{P::mode});
    EXPECT_EQ(cc.deltaFrames, 15) << "offsets held inside the block";
}

// A host's list holds as many entries as it counts, past the two the record declares (found
// by the host-call fuzzer: the entries were read through the declared array).
TEST_F(AudioEffectRequests, EventListsLongerThanTheDeclaredRecordAreReadWhole)
{
    effect->getCurrentPreset()->getParameter(P::mode)->setIdentifier(7);
    effect->getCurrentPreset()->buildMidiTable();
    dispatch(effSetBlockSize, 0, 16);
    dispatch(effMainsChanged, 0, 1);
    constexpr int count = 4;
    std::vector<VstMidiEvent> midi(count);
    for (int i = 0; i < count; ++i)
    {
        midi[i].type = kVstMidiType;
        midi[i].byteSize = sizeof(VstMidiEvent);
        // Offsets 100 to 103 all lie outside the block of 16, so each entry shows by its corrected
        // offset whether it was read.
        midi[i].deltaFrames = 100 + i;
        midi[i].midiData[0] = char(0xB0);
        // Only the last entry carries the mapped controller, so the parameter moves only if
        // reading goes past the two declared entries.
        midi[i].midiData[1] = char(i == count - 1 ? 7 : 8);
        midi[i].midiData[2] = 127;
    }
    // Laid out as a host lays it out: the header, then count entries.
    std::vector<std::uint8_t> list(offsetof(VstEvents, events) + count * sizeof(VstEvent*));
    // With 8-byte pointers the header takes 16 bytes and the four entries 32, so the list is 48
    // bytes long.
    auto* events = reinterpret_cast<VstEvents*>(list.data());
    events->numEvents = count;
    // Entries are written through a pointer computed from the offset, because indexing the
    // declared array of two with 2 or 3 would be out of bounds.
    auto** entries = reinterpret_cast<VstEvent**>(list.data() + offsetof(VstEvents, events));
    for (int i = 0; i < count; ++i)
        entries[i] = reinterpret_cast<VstEvent*>(&midi[i]);

    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, events), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(P::mode), 1.0f) << "the last entry reached its handler";
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(midi[i].deltaFrames, 15) << "entry " << i;
}

TEST(TSFAudioEffectX, FailedSetUpIsAnsweredAndNothingIsSaved)
{
    // The host state is shared between tests and no fixture resets it here, so values left by an
    // earlier test have to be cleared by hand.
    ShellTestHost::reset();
    testing::ShellTestEffect effect(&ShellTestHost::callback);
    // Must be set before initialise, which runs setUp; this is why the test builds its own effect
    // instead of using the fixture's initialised one.
    effect.failSetUp = true;
    EXPECT_LT(effect.initialise(), 0);
    EXPECT_FALSE(effect.hasStateFlags(TSFAudioEffectX::stateInitialised));
}

} // namespace Tessera
