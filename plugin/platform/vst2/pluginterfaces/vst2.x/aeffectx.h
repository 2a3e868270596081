// The version-2 extensions of the VST 2 binary interface: events, time
// information, the further dispatcher and host-callback requests, pin,
// parameter and speaker descriptions, the editor rectangle.
//
// Written from the published description of the interface; record layouts
// are checked below for 64-bit and 32-bit builds. Like aeffect.h it includes
// nothing beyond aeffect.h and declares no namespace.

#ifndef RESONAUT_VST2_AEFFECTX_H
#define RESONAUT_VST2_AEFFECTX_H

#include "aeffect.h"

// ---------------------------------------------------------------------------
// String sizes of the version-2 requests (terminating zero included)

enum Vst2StringConstants
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

// ---------------------------------------------------------------------------
// Events

/** A generic event; its byteSize tells the real record size. */
struct VstEvent
{
    VstInt32 type;        // VstEventTypes
    VstInt32 byteSize;    // size of the record minus the first two fields
    VstInt32 deltaFrames; // offset into the block, in samples
    VstInt32 flags;
    char data[16];
};

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstAudioType = 2,     // withdrawn in 2.4
    kVstVideoType = 3,     // withdrawn in 2.4
    kVstParameterType = 4, // withdrawn in 2.4
    kVstTriggerType = 5,   // withdrawn in 2.4
    kVstSysExType = 6
};

/** A list of events handed over with effProcessEvents or audioMasterProcessEvents. */
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2]; // numEvents entries in practice
};

/** The numEvents entries of a list. A host's list runs past the two entries the record
    declares, so they are reached through a pointer to the first one, never by indexing the
    declared array (which the sanitizers rightly refuse beyond its second entry). */
inline VstEvent* const* vstEventEntries(const VstEvents& list)
{
    return &list.events[0];
}

/** A short MIDI message. */
struct VstMidiEvent
{
    VstInt32 type; // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags; // VstMidiEventFlags
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4]; // 1 to 3 bytes, the rest zero
    char detune;      // cents, -64 to +63
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

/** A system-exclusive MIDI message. */
struct VstMidiSysexEvent
{
    VstInt32 type; // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// ---------------------------------------------------------------------------
// Time information (answer to audioMasterGetTime)

struct VstTimeInfo
{
    double samplePos;     // current position in samples
    double sampleRate;    // in Hz
    double nanoSeconds;   // system time
    double ppqPos;        // musical position in quarter notes
    double tempo;         // in beats per minute
    double barStartPos;   // position of the last bar start, in quarter notes
    double cycleStartPos; // loop start, in quarter notes
    double cycleEndPos;   // loop end, in quarter notes
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate; // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags; // VstTimeInfoFlags
};

enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

// ---------------------------------------------------------------------------
// Version-2 host-callback requests (plug-in to host)

enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6, // withdrawn in 2.4
    audioMasterGetTime = 7,  // value: VstTimeInfoFlags wanted; answers a VstTimeInfo*
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,                      // withdrawn in 2.4
    audioMasterTempoAt = 10,                     // withdrawn in 2.4
    audioMasterGetNumAutomatableParameters = 11, // withdrawn in 2.4
    audioMasterGetParameterQuantization = 12,    // withdrawn in 2.4
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14, // withdrawn in 2.4
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,         // withdrawn in 2.4
    audioMasterGetNextPlug = 21,             // withdrawn in 2.4
    audioMasterWillReplaceOrAccumulate = 22, // withdrawn in 2.4
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,         // withdrawn in 2.4
    audioMasterGetOutputSpeakerArrangement = 31, // withdrawn in 2.4
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36, // withdrawn in 2.4
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,  // withdrawn in 2.4
    audioMasterCloseWindow = 40, // withdrawn in 2.4
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
    audioMasterEditFile = 47,                  // withdrawn in 2.4
    audioMasterGetChunkFile = 48,              // withdrawn in 2.4
    audioMasterGetInputSpeakerArrangement = 49 // withdrawn in 2.4
};

// ---------------------------------------------------------------------------
// Version-2 dispatcher requests (host to plug-in)

enum AEffectXOpcodes
{
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28, // withdrawn in 2.4
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,   // withdrawn in 2.4
    effConnectInput = 31,  // withdrawn in 2.4
    effConnectOutput = 32, // withdrawn in 2.4
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,   // withdrawn in 2.4
    effGetDestinationBuffer = 37, // withdrawn in 2.4
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43, // withdrawn in 2.4
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46, // withdrawn in 2.4
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,            // withdrawn in 2.4
    effGetIcon = 54,         // withdrawn in 2.4
    effSetViewPosition = 55, // withdrawn in 2.4
    effGetParameterProperties = 56,
    effKeysRequired = 57, // withdrawn in 2.4
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4
};

enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff = 1,
    kVstAutomationRead = 2,
    kVstAutomationWrite = 3,
    kVstAutomationReadWrite = 4
};

enum VstHostLanguage
{
    kVstLangEnglish = 1,
    kVstLangGerman,
    kVstLangFrench,
    kVstLangItalian,
    kVstLangSpanish,
    kVstLangJapanese
};

/** Answer to effGetPlugCategory. */
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    kPlugCategMaxCount
};

// ---------------------------------------------------------------------------
// Editor

/** A rectangle in pixels (effEditGetRect answers a pointer to one). */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

/** A key for effEditKeyDown/effEditKeyUp. */
struct VstKeyCode
{
    VstInt32 character;
    unsigned char virt;     // VstVirtualKey
    unsigned char modifier; // VstModifierKey
};

enum VstModifierKey
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3
};

// ---------------------------------------------------------------------------
// Pins, parameters and speakers

/** Answer to effGetInputProperties / effGetOutputProperties. */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags; // VstPinPropertiesFlags
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

/** Answer to effGetParameterProperties. */
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags; // VstParameterFlags
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum VstParameterFlags
{
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6
};

struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type; // VstSpeakerType
    char future[28];
};

/** A bus layout; hosts allocate larger records for more than eight channels. */
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL,
    kSpeakerR,
    kSpeakerC,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    kNumSpeakerArr
};

// ---------------------------------------------------------------------------
// Layout checks (offsets for 64-bit, then 32-bit)

#if defined(__cplusplus)
VST2_ABI_SIZE(VstEvent, 32, 32);
VST2_ABI_CHECK(VstEvent, type, 0, 0);
VST2_ABI_CHECK(VstEvent, byteSize, 4, 4);
VST2_ABI_CHECK(VstEvent, deltaFrames, 8, 8);
VST2_ABI_CHECK(VstEvent, flags, 12, 12);
VST2_ABI_CHECK(VstEvent, data, 16, 16);

VST2_ABI_SIZE(VstEvents, 32, 16);
VST2_ABI_CHECK(VstEvents, numEvents, 0, 0);
VST2_ABI_CHECK(VstEvents, reserved, 8, 4);
VST2_ABI_CHECK(VstEvents, events, 16, 8);

VST2_ABI_SIZE(VstMidiEvent, 32, 32);
VST2_ABI_CHECK(VstMidiEvent, type, 0, 0);
VST2_ABI_CHECK(VstMidiEvent, byteSize, 4, 4);
VST2_ABI_CHECK(VstMidiEvent, deltaFrames, 8, 8);
VST2_ABI_CHECK(VstMidiEvent, flags, 12, 12);
VST2_ABI_CHECK(VstMidiEvent, noteLength, 16, 16);
VST2_ABI_CHECK(VstMidiEvent, noteOffset, 20, 20);
VST2_ABI_CHECK(VstMidiEvent, midiData, 24, 24);
VST2_ABI_CHECK(VstMidiEvent, detune, 28, 28);
VST2_ABI_CHECK(VstMidiEvent, noteOffVelocity, 29, 29);
VST2_ABI_CHECK(VstMidiEvent, reserved1, 30, 30);
VST2_ABI_CHECK(VstMidiEvent, reserved2, 31, 31);

VST2_ABI_SIZE(VstMidiSysexEvent, 48, 32);
VST2_ABI_CHECK(VstMidiSysexEvent, dumpBytes, 16, 16);
VST2_ABI_CHECK(VstMidiSysexEvent, resvd1, 24, 20);
VST2_ABI_CHECK(VstMidiSysexEvent, sysexDump, 32, 24);
VST2_ABI_CHECK(VstMidiSysexEvent, resvd2, 40, 28);

VST2_ABI_SIZE(VstTimeInfo, 88, 88);
VST2_ABI_CHECK(VstTimeInfo, samplePos, 0, 0);
VST2_ABI_CHECK(VstTimeInfo, sampleRate, 8, 8);
VST2_ABI_CHECK(VstTimeInfo, nanoSeconds, 16, 16);
VST2_ABI_CHECK(VstTimeInfo, ppqPos, 24, 24);
VST2_ABI_CHECK(VstTimeInfo, tempo, 32, 32);
VST2_ABI_CHECK(VstTimeInfo, barStartPos, 40, 40);
VST2_ABI_CHECK(VstTimeInfo, cycleStartPos, 48, 48);
VST2_ABI_CHECK(VstTimeInfo, cycleEndPos, 56, 56);
VST2_ABI_CHECK(VstTimeInfo, timeSigNumerator, 64, 64);
VST2_ABI_CHECK(VstTimeInfo, timeSigDenominator, 68, 68);
VST2_ABI_CHECK(VstTimeInfo, smpteOffset, 72, 72);
VST2_ABI_CHECK(VstTimeInfo, smpteFrameRate, 76, 76);
VST2_ABI_CHECK(VstTimeInfo, samplesToNextClock, 80, 80);
VST2_ABI_CHECK(VstTimeInfo, flags, 84, 84);

VST2_ABI_SIZE(ERect, 8, 8);
VST2_ABI_CHECK(ERect, top, 0, 0);
VST2_ABI_CHECK(ERect, left, 2, 2);
VST2_ABI_CHECK(ERect, bottom, 4, 4);
VST2_ABI_CHECK(ERect, right, 6, 6);

VST2_ABI_SIZE(VstKeyCode, 8, 8);
VST2_ABI_CHECK(VstKeyCode, virt, 4, 4);
VST2_ABI_CHECK(VstKeyCode, modifier, 5, 5);

VST2_ABI_SIZE(VstPinProperties, 128, 128);
VST2_ABI_CHECK(VstPinProperties, label, 0, 0);
VST2_ABI_CHECK(VstPinProperties, flags, 64, 64);
VST2_ABI_CHECK(VstPinProperties, arrangementType, 68, 68);
VST2_ABI_CHECK(VstPinProperties, shortLabel, 72, 72);
VST2_ABI_CHECK(VstPinProperties, future, 80, 80);

VST2_ABI_SIZE(VstParameterProperties, 152, 152);
VST2_ABI_CHECK(VstParameterProperties, stepFloat, 0, 0);
VST2_ABI_CHECK(VstParameterProperties, smallStepFloat, 4, 4);
VST2_ABI_CHECK(VstParameterProperties, largeStepFloat, 8, 8);
VST2_ABI_CHECK(VstParameterProperties, label, 12, 12);
VST2_ABI_CHECK(VstParameterProperties, flags, 76, 76);
VST2_ABI_CHECK(VstParameterProperties, minInteger, 80, 80);
VST2_ABI_CHECK(VstParameterProperties, maxInteger, 84, 84);
VST2_ABI_CHECK(VstParameterProperties, stepInteger, 88, 88);
VST2_ABI_CHECK(VstParameterProperties, largeStepInteger, 92, 92);
VST2_ABI_CHECK(VstParameterProperties, shortLabel, 96, 96);
VST2_ABI_CHECK(VstParameterProperties, displayIndex, 104, 104);
VST2_ABI_CHECK(VstParameterProperties, category, 106, 106);
VST2_ABI_CHECK(VstParameterProperties, numParametersInCategory, 108, 108);
VST2_ABI_CHECK(VstParameterProperties, reserved, 110, 110);
VST2_ABI_CHECK(VstParameterProperties, categoryLabel, 112, 112);
VST2_ABI_CHECK(VstParameterProperties, future, 136, 136);

VST2_ABI_SIZE(VstSpeakerProperties, 112, 112);
VST2_ABI_CHECK(VstSpeakerProperties, azimuth, 0, 0);
VST2_ABI_CHECK(VstSpeakerProperties, elevation, 4, 4);
VST2_ABI_CHECK(VstSpeakerProperties, radius, 8, 8);
VST2_ABI_CHECK(VstSpeakerProperties, reserved, 12, 12);
VST2_ABI_CHECK(VstSpeakerProperties, name, 16, 16);
VST2_ABI_CHECK(VstSpeakerProperties, type, 80, 80);
VST2_ABI_CHECK(VstSpeakerProperties, future, 84, 84);

VST2_ABI_SIZE(VstSpeakerArrangement, 904, 904);
VST2_ABI_CHECK(VstSpeakerArrangement, type, 0, 0);
VST2_ABI_CHECK(VstSpeakerArrangement, numChannels, 4, 4);
VST2_ABI_CHECK(VstSpeakerArrangement, speakers, 8, 8);
#endif

#endif // RESONAUT_VST2_AEFFECTX_H
