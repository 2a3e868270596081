#!/usr/bin/env bash
# Loads Resonaut.so through our command-line host and checks what a fresh
# instance reports, renders noise through every factory program, renders a file
# back through it, and round-trips its chunks.
#   resonaut_e2e.sh HOST PLUGIN WORKDIR
set -u
host=$1 plugin=$2 work=$3
rm -rf "$work" && mkdir -p "$work/home"
# The plug-in keeps its preferences below the user's config folder: a private one.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
failures=0 passed=0

check() { # check NAME PATTERN OUTPUT
    if grep -qE -- "$2" <<<"$3"; then
        passed=$((passed + 1))
    else
        echo "FAIL $1: no line matches '$2'"
        failures=$((failures + 1))
    fi
}

run() { # run NAME -- command...; prints the output, counts a non-zero exit
    local name=$1 out rc
    shift 2
    out=$("$@" 2>&1); rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "FAIL $name: exit $rc" >&2
        echo "$out" | head -20 >&2
        failures=$((failures + 1))
    fi
    printf '%s' "$out"
}

info=$(run info -- "$host" info "$plugin")
check name "^name: Resonaut$" "$info"
check vendor "^vendor: Quillon$" "$info"
check product "^product: QUILLON Resonaut$" "$info"
check id "^unique id: 'QRsn' \(0x5152736E\)$" "$info"
check inputs "^inputs: 2$" "$info"
check outputs "^outputs: 2$" "$info"
check parameters "^parameters: 21$" "$info"
check programs "^programs: 19$" "$info"
check version "^vst version: 2200$" "$info"
check cando-2in2out "^canDo 2in2out: 1$" "$info"
check cando-2in4out "^canDo 2in4out: -1$" "$info"
check cando-midi-event "^canDo receiveVstMidiEvent: 0$" "$info"
check cando-midi-events "^canDo receiveVstMidiEvents: -1$" "$info"

params=$(run params -- "$host" params "$plugin")
check param-in "^ +0 In Level:  = \+0 dB \(0\.941176\)$" "$params"
check param-divisor "^ +6 LFODivisor =  1/ 1  \(0\.500000\)$" "$params"
check param-cutoff "^ +11 CutOff =  1000 Hz \(0\.553002\)$" "$params"
check param-spare "^ +20  = 0\.000000  \(0\.000000\)$" "$params"

programs=$(run programs -- "$host" programs "$plugin")
number=0
while IFS= read -r name; do
    check "program $number" "^program $number: $name\$" "$programs"
    number=$((number + 1))
done <<'NAMES'
Default
Data Entry
Drums Cool
Drums Krazy
Fall Out
False
Piong Poing
Ping Ploing \(Drums\)
Poor Piano
Real AM Big Beat
Real AM Electro
Self Oscillating Doom
Singing Guitar
Stereo Hi Pass
Swing Sax
Swing Slow Guitar
Swing Slow Low
This is a Sax!
Zapper
NAMES
check data-entry-in "^ +0 In Level:  = -0 dB" "$(grep -A1 '^program 1:' <<<"$programs")"

# Two seconds of noise through each program: finite, bounded, not silent.
for program in $(seq 0 18); do
    out=$(run "render $program" -- "$host" render "$plugin" --program "$program" --noise 2 \
          --out "$work/program$program.wav")
    peak=$(sed -nE 's/.*peak ([0-9.eE+-]+|nan|inf|-nan).*/\1/p' <<<"$out")
    if awk -v p="$peak" 'BEGIN { exit !(p != "" && p + 0 == p && p > 0.001 && p < 9.6) }'; then
        passed=$((passed + 1))
    else
        echo "FAIL render $program: peak '$peak'"
        echo "$out"
        failures=$((failures + 1))
    fi
done
check render-frames "^rendered 96000 frames, 2 channels at 48000 Hz, block 512, program 18" "$out"

# A file through the effect, in blocks the host never announced as its largest.
out=$(run file -- "$host" render "$plugin" --program 12 --in "$work/program0.wav" \
      --out "$work/again.wav" --block 100)
check file "^rendered 96000 frames, 2 channels at 48000 Hz, block 100, program 12" "$out"

out=$(run chunks -- "$host" chunk-roundtrip "$plugin")
check bank-chunk "^bank chunk: 15435 bytes, accepted yes, read back identical, parameters equal$" "$out"
check chunk-ok "^chunk round trip: ok$" "$out"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
