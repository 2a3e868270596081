#!/usr/bin/env bash
# Builds and runs every test: the main build (build/), then the clang build
# with AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize/),
# which runs the unit tests again and each fuzz target for a short time.
#   FUZZ_SECONDS=<n> sets how long each fuzz target runs (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test

status=0
bash scripts/build.sh
echo "== tests (build/)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1

echo "== tests under ASan/UBSan and fuzz targets (build/sanitize/)"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
export CCACHE_SLOPPINESS=time_macros
cmake -S . -B build/sanitize "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DSONARO_FUZZ=ON -DSONARO_BUILD_HOST=OFF -DSONARO_FUZZ_SECONDS="${FUZZ_SECONDS:-20}" >/dev/null
cmake --build build/sanitize --parallel "$(nproc)"
ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)" || status=1

exit $status
