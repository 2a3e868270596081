#!/usr/bin/env bash
# A longer fuzzing run of every fuzz target, the plug-in's and the host's:
#   scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${1:-600}"
bash scripts/deps.sh test
source scripts/ccache_env.sh
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build/sanitize "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DSONARO_FUZZ=ON -DSONARO_FUZZ_SECONDS="$FUZZ_SECONDS" >/dev/null
cmake --build build/sanitize --parallel "$(nproc)"
ctest --test-dir build/sanitize -L fuzz --output-on-failure
