#!/usr/bin/env bash
# Runs every resonaut-host command on the gain test plug-in and checks the
# texts and exit codes.
#   resonaut_host_cli_test.sh HOST PLUGIN WORKDIR
set -u
host=$1 plugin=$2 work=$3
mkdir -p "$work"
failures=0

expect() { # expect NAME EXIT-CODE PATTERN -- command...
    local name=$1 code=$2 pattern=$3
    shift 4
    local out rc
    out=$("$@" 2>&1); rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$out"; then
        echo "FAIL $name (exit $rc, wanted $code; pattern '$pattern')"
        echo "$out" | head -20
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect info 0 "^name: GainTest$" -- "$host" info "$plugin"
expect info-id 0 "^unique id: 'RGtp' \(0x52477470\)$" -- "$host" info "$plugin"
expect info-cando 0 "^canDo 2in2out: 1$" -- "$host" info "$plugin"
expect params 0 "^ +1 Invert = Off  \(0\.000000\)$" -- "$host" params "$plugin"
expect programs 0 "^ +0 Gain = 0\.50 x \(0\.250000\)$" -- "$host" programs "$plugin"
expect programs-name 0 "^program 1: Half Inverted$" -- "$host" programs "$plugin"
expect chunks 0 "^chunk round trip: ok$" -- "$host" chunk-roundtrip "$plugin"
expect noise 0 "^rendered 24000 frames, 2 channels at 48000 Hz, block 512, program 1" -- \
    "$host" render "$plugin" --program 1 --noise 0.5 --out "$work/noise.wav"
expect file 0 "^rendered 24000 frames, 2 channels at 48000 Hz, block 100, program 0" -- \
    "$host" render "$plugin" --in "$work/noise.wav" --out "$work/again.wav" --block 100
expect bad-program 1 "program 7 does not exist" -- \
    "$host" render "$plugin" --program 7 --noise 0.1 --out "$work/x.wav"
expect bad-input 1 "not a RIFF/WAVE file" -- \
    "$host" render "$plugin" --in "$0" --out "$work/x.wav"
expect no-plugin 1 "cannot load" -- "$host" info /nonexistent.so
expect usage 2 "usage" -- "$host" bogus "$plugin"
expect usage-both 2 "usage" -- "$host" render "$plugin" --noise 1 --in a.wav --out b.wav

# The 32-bit float output of 24000 stereo frames: 58 header bytes + 192000.
size=$(stat -c %s "$work/noise.wav")
if [ "$size" -ne 192058 ]; then
    echo "FAIL output size $size"
    failures=$((failures + 1))
fi
echo "$((14 + 1 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
