#!/usr/bin/env bash
# Builds and runs every test, in three build folders:
#   build/           g++, release with debug info: every test, unit and end-to-end;
#   build/sanitize/  clang with AddressSanitizer and UndefinedBehaviorSanitizer: the
#                    tests that are not end-to-end, of both deliverables, and each fuzz
#                    target for a short time (target sonaro_checks: no demo is built;
#                    the end-to-end scenarios run in build/ only);
#   build/tsan/      clang with ThreadSanitizer: the tests of the code that threads
#                    share (test executables marked TSAN);
#   build/package/   the Debian package (scripts/package.sh), unpacked into a scratch
#                    root and started there by a user the test creates;
#   build/windows-*/ mingw-w64: Resonaut for Windows, its tests run under Wine
#                    (scripts/test_windows.sh).
#   FUZZ_SECONDS=<n> sets how long each fuzz target runs (default 20).
# Each phase's time and the total are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
started=$SECONDS
# Each phase's name and time, printed as it starts and again, with the total, at the end.
phase_names=()
phase_starts=()
phase() {
    echo "== $1 (at $((SECONDS - started)) s)"
    phase_names+=("$1")
    phase_starts+=("$SECONDS")
}
phase_summary() {
    local i end
    echo "== phase times"
    for i in "${!phase_names[@]}"; do
        end=${phase_starts[$((i + 1))]:-$SECONDS}
        printf '%6d s  %s\n' $((end - phase_starts[i])) "${phase_names[$i]}"
    done
    printf '%6d s  total\n' $((SECONDS - started))
}

phase "packages"
bash scripts/deps.sh test
source scripts/ccache_env.sh
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
clang_build=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

phase "build (build/)"
bash scripts/build.sh
phase "tests (build/)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1

phase "Debian package, unpacked and started by a new user (build/package/)"
{ bash scripts/package.sh &&
    bash scripts/e2e/package_smoke.sh build/package/sonaro_*_amd64.deb build/host/platform/sonaro_xkey; } ||
    status=1

phase "Resonaut for Windows, built and tested under Wine (build/windows-*)"
bash scripts/deps.sh windows
bash scripts/test_windows.sh build || status=1

phase "build under ASan/UBSan with fuzz targets (build/sanitize/)"
cmake -S . -B build/sanitize "${gen[@]}" "${clang_build[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DSONARO_FUZZ=ON -DSONARO_FUZZ_SECONDS="${FUZZ_SECONDS:-20}" >/dev/null
cmake --build build/sanitize --parallel "$(nproc)" --target sonaro_checks
phase "tests under ASan/UBSan and fuzz targets (build/sanitize/)"
# LeakSanitizer reads third-party suppressions from scripts/lsan.supp. Resonaut's
# drawing libraries (cairo, and fontconfig under it) are kept loaded, so that leaks of
# theirs after a host unloads the plug-in keep their library's name and match there.
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp ${LSAN_OPTIONS:-}" LD_PRELOAD=libcairo.so.2 \
    ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)" -E '^e2e\.' || status=1

phase "build under ThreadSanitizer (build/tsan/)"
cmake -S . -B build/tsan "${gen[@]}" "${clang_build[@]}" -DCMAKE_BUILD_TYPE= \
    -DSONARO_TSAN=ON -DSONARO_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan --parallel "$(nproc)" --target sonaro_tsan
phase "tests under ThreadSanitizer (build/tsan/)"
TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
    ctest --test-dir build/tsan --output-on-failure --parallel "$(nproc)" -L tsan || status=1

phase_summary
exit $status
