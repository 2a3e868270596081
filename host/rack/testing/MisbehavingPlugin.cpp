// A VST 2 "plug-in" that misbehaves when it is loaded, for the scan's tests:
// built once to crash (SONARO_MISBEHAVE_CRASH) and once to hang.

#include <csignal>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) void* VSTPluginMain(void*)
{
#if defined(SONARO_MISBEHAVE_CRASH)
    std::raise(SIGSEGV);
#else
    for (;;)
        ::pause();
#endif
    return nullptr;
}
