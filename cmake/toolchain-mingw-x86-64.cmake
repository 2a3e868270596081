# Cross build for Windows (x86_64) with mingw-w64 (the posix thread model, which has
# std::thread and std::mutex); tests run under Wine.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86-64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SONARO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SONARO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SONARO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SONARO_MINGW_TRIPLET}-windres)
set(CMAKE_STRIP ${SONARO_MINGW_TRIPLET}-strip)
set(CMAKE_OBJDUMP ${SONARO_MINGW_TRIPLET}-objdump)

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
find_program(SONARO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SONARO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${SONARO_WINE}")
endif()
