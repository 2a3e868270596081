#!/usr/bin/env bash
# A longer fuzzing run of every fuzz target: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${1:-600}"
bash scripts/deps.sh test
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSONARO_FUZZ=ON -DSONARO_BUILD_HOST=OFF -DSONARO_FUZZ_SECONDS="$FUZZ_SECONDS" >/dev/null
cmake --build build/sanitize --parallel "$(nproc)"
ctest --test-dir build/sanitize -L fuzz --output-on-failure
