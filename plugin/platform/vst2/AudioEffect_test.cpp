/*
 * Exercises the base effect class as a host reaches it, through the function pointers of its
 * AEffect record, which forward to the C++ object the record points to. A counting effect and a
 * small editor note which calls arrive, while a FakeHost records callbacks in the other direction
 * and gives the answers a test installs. In the fixture the effect lives on the heap and effClose
 * deletes it together with its editor, so neither may be used after that request.
 */
#include "platform/vst2/AudioEffect.h"

#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/test/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tessera
{
namespace
{

/** An effect that only counts what reaches it. */
class CountingEffect : public AudioEffect
{
public:
    // A null destroyed suits an effect on the stack, whose end no test watches.
    CountingEffect(audioMasterCallback host, bool* destroyed = nullptr)
        : AudioEffect(host, 3, 4), destroyed(destroyed)
    {
    }
    ~CountingEffect() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    void setParameter(VstInt32 index, float value) override
    {
        lastIndex = index;
        lastValue = value;
    }
    // Gives each index its own value, so 3 yields 0.75 and a wrong index shows.
    float getParameter(VstInt32 index) override { return index * 0.25f; }
    void getParameterName(VstInt32, char* text) override { std::strcpy(text, "Name"); }
    void process(float**, float**, VstInt32 frames) override { accumulated += frames; }
    void processReplacing(float**, float**, VstInt32 frames) override { replaced += frames; }

    bool* destroyed;
    int suspends = 0, resumes = 0, accumulated = 0, replaced = 0;
    // Stays -1 until setParameter() arrives, which lets a test prove that no call got through.
    VstInt32 lastIndex = -1;
    float lastValue = -1.0f;
};

// Reports its end through destroyed, which must not be null and must outlive the editor.
class SizedEditor : public AEffEditor
{
public:
    SizedEditor(AudioEffect* effect, bool* destroyed) : AEffEditor(effect), destroyed(destroyed) {}
    ~SizedEditor() override { *destroyed = true; }
    bool getRect(ERect** rect) override
    {
        *rect = &size;
        return true;
    }
    bool open(void* window) override
    {
        // The base class keeps the state isOpen() reports, so it must run although its result is
        // dropped.
        AEffEditor::open(window);
        return true;
    }
    ERect size{0, 0, 200, 300};
    bool* destroyed;
};

struct EffectFixture : ::testing::Test
{
    FakeHost host;
    // Only the address of destroyed is used here; its initialiser runs later, after the
    // constructor has stored the pointer.
    CountingEffect* effect = new CountingEffect(FakeHost::callback, &destroyed);
    AEffect* record = effect->getAeffect();
    bool destroyed = false;

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    ~EffectFixture() override
    {
        // A test that closes the effect itself has set destroyed; a second effClose would go to a
        // deleted object.
        if (!destroyed)
            dispatch(effClose);
    }
};

TEST_F(EffectFixture, NewRecordCarriesTheSdkDefaults)
{
    EXPECT_EQ(record->magic, 0x56737450);
    EXPECT_EQ(record->numPrograms, 3);
    EXPECT_EQ(record->numParams, 4);
    EXPECT_EQ(record->numInputs, 1);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags, 0);
    EXPECT_EQ(record->uniqueID, 0x4E6F4566); // 'NoEf'
    EXPECT_EQ(record->version, 1);
    EXPECT_FLOAT_EQ(record->ioRatio, 1.0f);
    EXPECT_EQ(record->object, effect);
    EXPECT_FLOAT_EQ(effect->getSampleRate(), 44100.0f);
    EXPECT_EQ(effect->getBlockSize(), 1024);
}

TEST_F(EffectFixture, TrampolinesReachTheEffectObject)
{
    record->setParameter(record, 2, 0.75f);
    EXPECT_EQ(effect->lastIndex, 2);
    EXPECT_FLOAT_EQ(effect->lastValue, 0.75f);
    EXPECT_FLOAT_EQ(record->getParameter(record, 3), 0.75f);

    float buffer[4] = {};
    float* channels[2] = {buffer, buffer};
    record->process(record, channels, channels, 4);
    // The lengths 4 and 3 differ so that swapping the two entry points would show in the counters.
    record->processReplacing(record, channels, channels, 3);
    EXPECT_EQ(effect->accumulated, 4);
    EXPECT_EQ(effect->replaced, 3);
}

TEST_F(EffectFixture, ProcessCallsWithoutChannelArraysOrWithNegativeLengthAreIgnored)
{
    float buffer[4] = {};
    float* channels[2] = {buffer, buffer};
    record->processReplacing(record, nullptr, channels, 4);
    record->processReplacing(record, channels, nullptr, 4);
    record->processReplacing(record, channels, channels, -1);
    record->process(record, nullptr, nullptr, 4);
    EXPECT_EQ(effect->replaced, 0);
    EXPECT_EQ(effect->accumulated, 0);
}

TEST_F(EffectFixture, DispatcherRoutesVersionOneRequests)
{
    // Here value selects the action, 1 to resume and 0 to suspend. Below, the sample rate travels
    // in opt and the block size in value.
    dispatch(effMainsChanged, 0, 1);
    dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(effect->resumes, 1);
    EXPECT_EQ(effect->suspends, 1);

    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effSetBlockSize, 0, 256);
    EXPECT_FLOAT_EQ(effect->getSampleRate(), 48000.0f);
    EXPECT_EQ(effect->getBlockSize(), 256);

    char name[64] = {};
    dispatch(effGetParamName, 0, 0, name);
    EXPECT_STREQ(name, "Name");
    EXPECT_EQ(dispatch(effIdentify), 0x4E764566); // 'NvEf'
}

TEST_F(EffectFixture, ProgramIndexesOutsideTheBankAreIgnored)
{
    // Three programs make 0 to 2 valid: 2 is selected first, and the requests after it must leave
    // it selected.
    for (VstIntPtr program : {2, 3, -1, 1000})
        dispatch(effSetProgram, 0, program);
    EXPECT_EQ(dispatch(effGetProgram), 2);
}

TEST_F(EffectFixture, RequestsWithoutTheirBufferAnswerZero)
{
    // The value 8 gives effSetChunk a non-zero size, so the refusal comes from the missing buffer.
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay,
                            effGetProgramName, effSetProgramName, effGetChunk, effSetChunk})
        EXPECT_EQ(dispatch(opcode, 0, 8, nullptr), 0) << opcode;
}

TEST_F(EffectFixture, CloseDeletesTheEffect)
{
    EXPECT_EQ(dispatch(effClose), 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(EffectFixture, FlagSettersSetAndClearTheirBit)
{
    struct Case
    {
        void (AudioEffect::*set)(bool);
        VstInt32 flag;
    };
    const Case cases[] = {{&AudioEffect::canProcessReplacing, 16},
                          {&AudioEffect::programsAreChunks, 32},
                          {&AudioEffect::canMono, 8},
                          {&AudioEffect::canDoubleReplacing, 4096}};
    // Flags start at 0 and are compared as a whole, so a setter that touched another bit would
    // fail.
    for (const Case& c : cases)
    {
        (effect->*c.set)(true);
        EXPECT_EQ(record->flags, c.flag);
        (effect->*c.set)(false);
        EXPECT_EQ(record->flags, 0);
    }
    effect->setUniqueID(CCONST('Q', 'R', 's', 'n'));
    effect->setNumInputs(2);
    effect->setInitialDelay(32);
    // CCONST puts the first character in the highest byte: 'Q' 0x51, 'R' 0x52, 's' 0x73, 'n' 0x6E.
    EXPECT_EQ(record->uniqueID, 0x5152736E);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->initialDelay, 32);
}

TEST_F(EffectFixture, EditorIsAnnouncedReachedAndDeletedWithTheEffect)
{
    bool editorGone = false;
    // The effect takes ownership of the editor, so the test does not delete it.
    effect->setEditor(new SizedEditor(effect, &editorGone));
    EXPECT_EQ(record->flags & effFlagsHasEditor, effFlagsHasEditor);

    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 300);
    int window = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    EXPECT_TRUE(effect->getEditor()->isOpen());
    dispatch(effEditClose);
    EXPECT_FALSE(effect->getEditor()->isOpen());

    // Closed here and not left to the fixture, because the editor's destructor writes to the local
    // editorGone.
    dispatch(effClose);
    EXPECT_TRUE(editorGone);
}

TEST_F(EffectFixture, WithoutEditorTheEditorRequestsAnswerZero)
{
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(dispatch(effEditOpen), 0);
}

TEST_F(EffectFixture, AutomatedParameterIsSetThenReportedToTheHost)
{
    effect->setParameterAutomated(1, 0.5f);
    EXPECT_EQ(effect->lastIndex, 1);
    const auto calls = host.callsOf(audioMasterAutomate);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_FLOAT_EQ(calls[0].opt, 0.5f);
}

TEST_F(EffectFixture, PinIsConnectedWhenTheHostAnswersZero)
{
    host.answer = [](const FakeHost::Call& call) -> VstIntPtr
    {
        // An answer of 0 means connected, so this host has pins 0 and 1 connected and the higher
        // ones not: input 1 gives true, input 2 false.
        return call.opcode == audioMasterPinConnected && call.index >= 2 ? 1 : 0;
    };
    EXPECT_TRUE(effect->isInputConnected(1));
    EXPECT_FALSE(effect->isInputConnected(2));
    EXPECT_TRUE(effect->isOutputConnected(0));
    EXPECT_EQ(host.callsOf(audioMasterPinConnected).back().value, 1); // output pins ask with 1
}

TEST_F(EffectFixture, MasterVersionIsOneWhenTheHostAnswersZero)
{
    // The host's 0 is reported as version 1; a non-zero answer such as 2400 passes unchanged.
    EXPECT_EQ(effect->getMasterVersion(), 1);
    host.answer = [](const FakeHost::Call&) -> VstIntPtr
    {
        return 2400;
    };
    EXPECT_EQ(effect->getMasterVersion(), 2400);
}

TEST(AudioEffectRecord, CallsThroughARecordWithoutObjectDoNothing)
{
    FakeHost host;
    CountingEffect effect(FakeHost::callback);
    // Clearing object in a copy leaves the effect's own record intact.
    AEffect copy = *effect.getAeffect();
    copy.object = nullptr;
    EXPECT_EQ(copy.dispatcher(&copy, effGetProgram, 0, 0, nullptr, 0.0f), 0);
    copy.setParameter(&copy, 0, 1.0f);
    // Index 1 would give 0.25 from the effect, so 0 proves that the call did not reach it.
    EXPECT_FLOAT_EQ(copy.getParameter(&copy, 1), 0.0f);
    EXPECT_EQ(effect.lastIndex, -1);
}

} // namespace
} // namespace Tessera
