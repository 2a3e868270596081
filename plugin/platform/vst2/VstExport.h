#pragma once

// How a plug-in module exports its VST 2 entry functions. In the module's source:
//   VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host);
//   VST_EXPORT_MAIN AEffect* someName(audioMasterCallback host) __asm__(VST_MAIN_SYMBOL);
//   VST_EXPORT_MAIN_DIRECTIVE

// A Windows DLL exports what is marked for export (visibility means nothing there); a
// shared object of Linux exports what has default visibility.
#if defined(_WIN32)
#define VST_EXPORT extern "C" __declspec(dllexport)
#else
#define VST_EXPORT extern "C" __attribute__((visibility("default"), used))
#endif

// The entry "main": C++ reserves the name for a program's own main, so the function gets
// it through the assembler. 32-bit Windows puts an underscore before C names and its
// export table lists them without it; there the symbol is "_main", which dllexport does
// not accept under that name, and the linker is told to export it in the object's
// directive section instead.
#if defined(_WIN32) && defined(__i386__)
#define VST_MAIN_SYMBOL "_main"
#define VST_EXPORT_MAIN extern "C"
#define VST_EXPORT_MAIN_DIRECTIVE \
    __asm__(".section .drectve\n\t.ascii \" -export:main\"\n\t.text");
#else
#define VST_MAIN_SYMBOL "main"
#define VST_EXPORT_MAIN VST_EXPORT
#define VST_EXPORT_MAIN_DIRECTIVE
#endif
