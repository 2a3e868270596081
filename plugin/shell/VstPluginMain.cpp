// The plug-in's exported entry functions. Linux hosts look for VSTPluginMain;
// "main" is the name older hosts use. This file belongs to the plug-in module
// only (it is not part of the shell library: an executable has a main of its own).

#include "shell/TSFVstEntry.h"

#define TSF_VST_EXPORT extern "C" __attribute__((visibility("default"), used))

TSF_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster);
// C++ reserves the name main for the program's int main(); the symbol is given its
// name through the assembler instead.
TSF_VST_EXPORT AEffect* tsfVstMainEntry(audioMasterCallback audioMaster) __asm__("main");

AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}

AEffect* tsfVstMainEntry(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}
