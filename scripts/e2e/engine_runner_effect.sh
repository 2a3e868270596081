#!/usr/bin/env bash
# The engine runner and effects that cannot run: given the demo's effect (Resonaut) in
# a category folder of a program folder's effect library, the runner finds Resonaut in
# that program folder's "vst" and loads it; with Resonaut gone, or with a damaged
# effect file, it ends with exit code 3 and a message naming the plug-in or the file.
# No device is opened (--load-only 1).
#   engine_runner_effect.sh <sonaro_engine_run> <demo program folder>
set -euo pipefail

runner="$1"
demo="$2"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL (engine runner effect): $*" >&2
    for log in "$work"/*.log; do [ -e "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2; done
    exit 1
}

[ -f "$demo/effect/default.efx" ] || fail "no demo effect at $demo/effect/default.efx"
[ -f "$demo/vst/Resonaut.so" ] || fail "no Resonaut in $demo/vst"
program="$work/program"
mkdir -p "$program/effect/人声" "$program/vst" "$work/config" "$work/run"
chmod 700 "$work/run"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
cp "$demo/effect/default.efx" "$program/effect/人声/warm.efx"
cp "$demo/vst/Resonaut.so" "$program/vst/"

# run <effect> <log>: the runner's exit code.
run() {
    local code=0
    "$runner" --source none --sink none --effect "$1" --load-only 1 >"$work/$2.log" 2>&1 || code=$?
    echo "$code"
}

code="$(run "$program/effect/人声/warm.efx" found)"
[ "$code" = 0 ] || fail "the effect in a category folder did not load (exit $code)"
grep -q "plug-ins from $program/vst" "$work/found.log" || fail "the plug-ins were not taken from $program/vst"
echo "in a category folder: loaded with the plug-ins of $program/vst"

rm "$program/vst/Resonaut.so"
code="$(run "$program/effect/人声/warm.efx" missing)"
[ "$code" = 3 ] || fail "an effect without its plug-in ended with $code, wanted 3"
grep -q "Resonaut" "$work/missing.log" || fail "the missing plug-in is not named"
echo "without its plug-in: exit 3, $(grep -o 'cannot be loaded.*' "$work/missing.log")"

head -c 1000 /dev/urandom >"$program/effect/人声/damaged.efx"
code="$(run "$program/effect/人声/damaged.efx" damaged)"
[ "$code" = 3 ] || fail "a damaged effect ended with $code, wanted 3"
grep -q "damaged.efx cannot be read" "$work/damaged.log" || fail "the damaged file is not named"
echo "a damaged effect file: exit 3"
echo "PASS"
