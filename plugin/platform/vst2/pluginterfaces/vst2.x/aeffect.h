// The core of the VST 2 binary interface: the effect record a plug-in hands to
// its host, the function types of its entry points, the version-1 dispatcher
// and host-callback request numbers and the effect flags.
//
// Written from the published description of the interface. Every value here
// is fixed by plug-ins and hosts already in the field; the record layouts are
// checked below for 64-bit and 32-bit builds.
//
// The header includes nothing and declares no namespace, so that a host
// framework may include it inside a namespace of its own (JUCE's VST 2 hosting
// does exactly that, through the path pluginterfaces/vst2.x/aeffect.h).

#ifndef RESONAUT_VST2_AEFFECT_H
#define RESONAUT_VST2_AEFFECT_H

// ---------------------------------------------------------------------------
// Calling convention and integer types

#if defined(_WIN32) && !defined(__GNUC__)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;

// A signed integer as wide as a pointer: the dispatcher's value argument and
// answer, and the host callback's answer.
#if defined(__INTPTR_TYPE__)
typedef __INTPTR_TYPE__ VstIntPtr;
#elif defined(_WIN64)
typedef long long VstIntPtr;
#else
typedef long VstIntPtr;
#endif

// A four-character code: the first character is the most significant byte.
// (Plain int, so that the macro works outside a namespace the header sits in.)
#define CCONST(a, b, c, d)                                                                         \
    ((((int)(a)) << 24) | (((int)(b)) << 16) | (((int)(c)) << 8) | (((int)(d)) << 0))

// ---------------------------------------------------------------------------
// Entry points

struct AEffect;

/** The host callback the plug-in calls: (effect, opcode, index, value, ptr, opt). */
typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode,
                                                    VstInt32 index, VstIntPtr value, void* ptr,
                                                    float opt);
/** The plug-in's request handler, called by the host with the same arguments. */
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode,
                                                      VstInt32 index, VstIntPtr value, void* ptr,
                                                      float opt);
/** Block processing: accumulating (process) and replacing (processReplacing). */
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs,
                                                    double** outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index,
                                                   float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

/** The entry function a plug-in exports (as "VSTPluginMain" and, on older hosts, "main"). */
typedef AEffect*(VSTCALLBACK* VstPluginMainProc)(audioMasterCallback host);

// ---------------------------------------------------------------------------
// Constants

enum VstConstants
{
    /** AEffect::magic: the characters 'VstP'. */
    kEffectMagic = CCONST('V', 's', 't', 'P'),
    /** The interface version this header describes (2.4), as hosts answer audioMasterVersion. */
    kVstVersion = 2400
};

/** Text buffer sizes the host provides, terminating zero included. */
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

/** Dispatcher requests of interface version 1 (host to plug-in). */
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9, // withdrawn in 2.4
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,  // withdrawn in 2.4
    effEditMouse = 17, // withdrawn in 2.4
    effEditKey = 18,   // withdrawn in 2.4
    effEditIdle = 19,
    effEditTop = 20,   // withdrawn in 2.4
    effEditSleep = 21, // withdrawn in 2.4
    effIdentify = 22,  // withdrawn in 2.4
    effGetChunk = 23,
    effSetChunk = 24,
    effNumOpcodes = 25
};

/** Host-callback requests of interface version 1 (plug-in to host). */
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4 // withdrawn in 2.4; answer 0 means connected
};

/** AEffect::flags. */
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1, // withdrawn in 2.4
    effFlagsHasVu = 1 << 2,   // withdrawn in 2.4
    effFlagsCanMono = 1 << 3, // withdrawn in 2.4
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,   // withdrawn in 2.4
    effFlagsExtHasBuffer = 1 << 11, // withdrawn in 2.4
    effFlagsCanDoubleReplacing = 1 << 12
};

// ---------------------------------------------------------------------------
// The effect record

/** What the plug-in's entry function returns; the host reads and calls through it. */
struct AEffect
{
    VstInt32 magic; // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating; withdrawn in 2.4 but still called by old hosts
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;         // VstAEffectFlags
    VstIntPtr resvd1;       // reserved for the host
    VstIntPtr resvd2;       // reserved for the host
    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // withdrawn in 2.4
    VstInt32 offQualities;  // withdrawn in 2.4
    float ioRatio;          // withdrawn in 2.4
    void* object;           // the plug-in's own object
    void* user;             // free for the host
    VstInt32 uniqueID;      // four-character identifier of the effect
    VstInt32 version;       // the plug-in's own version
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// ---------------------------------------------------------------------------
// Layout checks. The interface is a binary one: these numbers are the ones
// every host and plug-in in the field agree on.

#if defined(__cplusplus) && (defined(__GNUC__) || defined(__clang__))
#define VST2_ABI_CHECK(type, member, offset64, offset32)                                           \
    static_assert(__builtin_offsetof(type, member) ==                                              \
                      (sizeof(void*) == 8 ? (offset64) : (offset32)),                              \
                  "VST 2 layout: " #type "::" #member)
#elif defined(__cplusplus)
#define VST2_ABI_CHECK(type, member, offset64, offset32) static_assert(true, "")
#endif

#if defined(__cplusplus)
#define VST2_ABI_SIZE(type, size64, size32)                                                        \
    static_assert(sizeof(type) == (sizeof(void*) == 8 ? (size64) : (size32)),                      \
                  "VST 2 record size: " #type)

static_assert(sizeof(VstInt16) == 2 && sizeof(VstInt32) == 4 && sizeof(VstInt64) == 8,
              "VST 2 integer widths");
static_assert(sizeof(VstIntPtr) == sizeof(void*), "VstIntPtr is pointer-sized");
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "VST 2 is defined for 32 and 64 bits");

VST2_ABI_SIZE(AEffect, 192, 144);
VST2_ABI_CHECK(AEffect, magic, 0, 0);
VST2_ABI_CHECK(AEffect, dispatcher, 8, 4);
VST2_ABI_CHECK(AEffect, process, 16, 8);
VST2_ABI_CHECK(AEffect, setParameter, 24, 12);
VST2_ABI_CHECK(AEffect, getParameter, 32, 16);
VST2_ABI_CHECK(AEffect, numPrograms, 40, 20);
VST2_ABI_CHECK(AEffect, numParams, 44, 24);
VST2_ABI_CHECK(AEffect, numInputs, 48, 28);
VST2_ABI_CHECK(AEffect, numOutputs, 52, 32);
VST2_ABI_CHECK(AEffect, flags, 56, 36);
VST2_ABI_CHECK(AEffect, resvd1, 64, 40);
VST2_ABI_CHECK(AEffect, resvd2, 72, 44);
VST2_ABI_CHECK(AEffect, initialDelay, 80, 48);
VST2_ABI_CHECK(AEffect, realQualities, 84, 52);
VST2_ABI_CHECK(AEffect, offQualities, 88, 56);
VST2_ABI_CHECK(AEffect, ioRatio, 92, 60);
VST2_ABI_CHECK(AEffect, object, 96, 64);
VST2_ABI_CHECK(AEffect, user, 104, 68);
VST2_ABI_CHECK(AEffect, uniqueID, 112, 72);
VST2_ABI_CHECK(AEffect, version, 116, 76);
VST2_ABI_CHECK(AEffect, processReplacing, 120, 80);
VST2_ABI_CHECK(AEffect, processDoubleReplacing, 128, 84);
VST2_ABI_CHECK(AEffect, future, 136, 88);
#endif

#endif // RESONAUT_VST2_AEFFECT_H
