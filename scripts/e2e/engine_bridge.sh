#!/usr/bin/env bash
# Plug-ins that fail while the engine runs, through the plug-in bridge: with a
# plug-in that crashes in its first block, and with one that hangs there, the
# command-line engine keeps running, names the plug-in once on its output, passes
# the voice through to the virtual microphone, writes the plug-in into the crash
# list (plugin_err.log) and, at the end, stops within 5 s. A plug-in that puts out
# NaN through the bridge reaches the engine's safety stage, which names the effect.
#   engine_bridge.sh <snvad_srv> <sonaro_engine_run> <sonaro-plugin-bridge> <test plug-in folder>
set -euo pipefail

snvad="$1"
runner="$2"
bridge="$(realpath "$3")" # linked into the program folder below
plugins="$4"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "engine bridge" "$*"; }

program="$work/program"
mkdir -p "$program/vst"
cp "$plugins/ProcessCrash.so" "$plugins/ProcessHang.so" "$plugins/ProcessNaN.so" "$program/vst/"
ln -s "$bridge" "$program/sonaro-plugin-bridge"

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
mkdir -p "$work/xdg" "$work/config" && chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"

"$snvad" >"$work/snvad.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/snvad.log" && break; sleep 0.1; done
grep -q ready "$work/snvad.log" || fail "snvad_srv did not start"

# level <file> <low Hz> <high Hz>: RMS level in dBFS of the left channel in that
# band, without the recording's first 0.1 s.
level() { band_level "$1" "$2" "$3" 0.1; }
above() { level_above "$@"; }

# run <plug-in> <name>: the engine with that plug-in as its effect for 10 s; the
# virtual microphone is recorded for 3 s from the moment the plug-in has failed (on
# a loaded machine the engine's first blocks may come seconds after its start, and
# the recording gets less than it asked for).
run() {
    "$runner" --source e2e_mic --sink e2e_headphones --seconds 10 --preset 1 --plugin "$program/vst/$1" \
        --monitor 0 >"$work/$2.log" 2>&1 &
    local engine=$!
    pids+=($engine)
    for _ in $(seq 80); do grep -q "its box passes\|did not open" "$work/$2.log" && break; sleep 0.1; done
    grep -q "engine device .*(SAO)" "$work/$2.log" || fail "the engine device did not open ($2)"
    grep -q "its box passes its input through" "$work/$2.log" || fail "the runner did not say that $1 failed"
    parecord --latency-msec=20 -d sonaro_vmic --rate=48000 --channels=2 --format=s16le \
        --file-format=wav "$work/$2.wav" &
    local recorder=$!
    pids+=($recorder)
    sleep 3
    kill -INT $recorder; wait $recorder 2>/dev/null || true
    local code=0
    wait $engine || code=$?
    [ $code = 0 ] || fail "the runner with $1 ended with $code"
}

run ProcessCrash.so crash
grep -q "the plug-in ProcessCrash (.*ProcessCrash.so) crashed" "$work/crash.log" || fail "the crash is not named"
[ "$(grep -c "its box passes" "$work/crash.log")" = 1 ] || fail "the crash was named more than once"
voice="$(level "$work/crash.wav" 380 500)"
above "$voice" -40 || fail "no voice on the virtual microphone after the crash ($voice dB)"
grep -qx "$program/vst/ProcessCrash.so" "$program/plugin_err.log" || fail "the crash list does not name ProcessCrash.so"
echo "crash: $(grep -o 'the plug-in ProcessCrash.*' "$work/crash.log"); voice $voice dB on the virtual microphone"

run ProcessHang.so hang
grep -q "the plug-in ProcessHang (.*ProcessHang.so) hung and was ended" "$work/hang.log" || fail "the hang is not named"
voice="$(level "$work/hang.wav" 380 500)"
above "$voice" -40 || fail "no voice on the virtual microphone after the hang ($voice dB)"
stopped="$(grep -o 'stopped in [0-9]* ms' "$work/hang.log" | grep -o '[0-9]*')"
[ -n "$stopped" ] && [ "$stopped" -lt 5000 ] || fail "stopping with a hung plug-in took ${stopped:-?} ms"
grep -qx "$program/vst/ProcessHang.so" "$program/plugin_err.log" || fail "the crash list does not name ProcessHang.so"
echo "hang: $(grep -o 'the plug-in ProcessHang.*' "$work/hang.log"); voice $voice dB; stopped in $stopped ms"

code=0
"$runner" --source e2e_mic --sink e2e_headphones --seconds 3 --preset 1 --plugin "$program/vst/ProcessNaN.so" \
    --monitor 1 >"$work/nan.log" 2>&1 || code=$?
[ $code = 0 ] || fail "the runner with ProcessNaN.so ended with $code"
grep -q "ProcessNaN.so ready in its bridge" "$work/nan.log" || fail "ProcessNaN.so did not run in its bridge"
grep -q "samples that are not numbers" "$work/nan.log" || fail "the NaN from the bridge did not reach the safety stage"
! grep -q "its box passes" "$work/nan.log" || fail "ProcessNaN was taken for a failed plug-in"
echo "NaN: $(grep -o 'the effect put out.*' "$work/nan.log")"

kill "${pids[0]}" 2>/dev/null || true
echo "PASS"
