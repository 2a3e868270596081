// The plug-in's exported entry functions. Linux hosts look for VSTPluginMain;
// "main" is the name older hosts use. This file belongs to the plug-in module
// only (it is not part of the shell library: an executable has a main of its own).

#include "platform/vst2/VstExport.h"
#include "shell/TSFVstEntry.h"

VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster);
// C++ reserves the name main for the program's int main(); the symbol is given its
// name through the assembler instead.
VST_EXPORT_MAIN AEffect* tsfVstMainEntry(audioMasterCallback audioMaster) __asm__(VST_MAIN_SYMBOL);
VST_EXPORT_MAIN_DIRECTIVE

AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}

AEffect* tsfVstMainEntry(audioMasterCallback audioMaster)
{
    return Tessera::TSFVstEntry::createEffect(audioMaster, &Tessera::createEffectInstance);
}
