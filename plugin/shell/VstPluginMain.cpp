// The plug-in's exported entry functions. Linux hosts look for VSTPluginMain;
// "main" is the name older hosts use. This file belongs to the plug-in module
// only (it is not part of the shell library: an executable has a main of its own).

#include "shell/TSFVstEntry.h"

#if defined(_WIN32)
// A DLL exports only what is marked for export (visibility means nothing there).
#define TSF_VST_EXPORT extern "C" __declspec(dllexport)
#else
#define TSF_VST_EXPORT extern "C" __attribute__((visibility("default"), used))
#endif

// The assembler's name of "main": 32-bit Windows puts an underscore before C names (the
// export table then lists it without one), the other targets use the name as it is.
#if defined(_WIN32) && defined(__i386__)
#define TSF_VST_MAIN_SYMBOL "_main"
#else
#define TSF_VST_MAIN_SYMBOL "main"
#endif

TSF_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster);
// C++ reserves the name main for the program's int main(); the symbol is given its
// name through the assembler instead.
TSF_VST_EXPORT AEffect* tsfVstMainEntry(audioMasterCallback audioMaster) __asm__(TSF_VST_MAIN_SYMBOL);

AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}

AEffect* tsfVstMainEntry(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}
