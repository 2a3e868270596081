# Cross build for Windows (i686) with mingw-w64 (the posix thread model, which has
# std::thread and std::mutex); tests run under Wine.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(SONARO_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${SONARO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SONARO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SONARO_MINGW_TRIPLET}-windres)
set(CMAKE_STRIP ${SONARO_MINGW_TRIPLET}-strip)
set(CMAKE_OBJDUMP ${SONARO_MINGW_TRIPLET}-objdump)

# SSE2 arithmetic, as on x86-64: the x87 unit's 80-bit intermediates change the resonant
# filters' output, and every render must equal the Linux build's.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The compiler's runtime (libgcc, libstdc++, winpthread) linked in: the DLL and the test
# programs need only the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(CMAKE_FIND_ROOT_PATH /usr/${SONARO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would answer with the build machine's libraries (cairo, SLEEF): nothing
# of the Linux system belongs in a Windows build.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs (and the discovery of their tests) run under Wine.
# Debian keeps the loaders in /usr/lib/wine (wine64: 64-bit programs, wine: 32-bit ones).
find_program(SONARO_WINE NAMES wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SONARO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${SONARO_WINE}")
endif()
