#!/usr/bin/env bash
# Cross-builds the plug-in for Windows with mingw-w64, 64-bit into build/windows-x64 and
# 32-bit into build/windows-x86: Resonaut.dll (the file users install is
# plugin/resonaut/release/Resonaut.dll), our command-line host resonaut-host.exe and the
# plug-in's unit test programs. Neither the host program nor the benchmarks are built.
#   scripts/build_windows.sh [x64|x86|x64:dll|x86:dll]...     (both when none is named)
# A width with ":dll" builds only the plug-in (for a machine that cannot run its tests).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

widths=("$@")
[ ${#widths[@]} -gt 0 ] || widths=(x64 x86)

launcher=()
if command -v ccache >/dev/null; then
    source scripts/ccache_env.sh
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
jobs=${JOBS:-$(nproc)}

# The plug-in's libraries, its module, host and unit test programs (not the tools that
# only the Linux tests use).
targets=(Resonaut resonaut-host sonaro_common_tests resonaut_platform_tests
         resonaut_platform_gui_tests resonaut_vst2_tests resonaut_runtime_tests
         resonaut_registry_tests resonaut_params_tests resonaut_synth_tests
         resonaut_shell_tests resonaut_gui_tests resonaut_effect_tests resonaut_vsthost_tests)

for request in "${widths[@]}"; do
    width=${request%:dll}
    wanted=("${targets[@]}")
    [ "$request" = "$width" ] || wanted=(Resonaut)
    case "$width" in
        x64) toolchain=cmake/toolchain-mingw-x86-64.cmake ;;
        x86) toolchain=cmake/toolchain-mingw-i686.cmake ;;
        *) echo "unknown width: $width (x64 or x86)" >&2; exit 2 ;;
    esac
    out=build/windows-$width
    # GoogleTest built for the target from Debian's sources, once per build folder.
    gtest=$root/$out/googletest
    if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        [ -d /usr/src/googletest ] || { echo "needs /usr/src/googletest (scripts/deps.sh windows)" >&2; exit 1; }
        cmake -S /usr/src/googletest -B "$out/googletest-build" -G Ninja "${launcher[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$root/$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$gtest" -Dgtest_disable_pthreads=OFF >/dev/null
        nice -n 10 cmake --build "$out/googletest-build" --parallel "$jobs" >/dev/null
        cmake --install "$out/googletest-build" >/dev/null
    fi
    if [ ! -f "$out/CMakeCache.txt" ]; then
        cmake -S . -B "$out" -G Ninja "${launcher[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$root/$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DSONARO_BUILD_HOST=OFF -DSONARO_BUILD_BENCH=OFF \
            -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null
    fi
    nice -n 10 cmake --build "$out" --parallel "$jobs" --target "${wanted[@]}" resonaut_release
    echo "built $out/plugin/resonaut/release/Resonaut.dll"
done
