#!/usr/bin/env bash
# The voice engine's audio path on a private sound server (E2E_SOUND_SERVER: minimal,
# stock or pipewire, see workspace.sh): a tone on a stand-in
# microphone goes through the engine device "SAO" (the driver DOZERU on the stand-in
# cards, marked in the driver's configuration) and the effect (the demo's effect file
# when given, else a gain of one half) to the
# virtual microphone of snvad_srv; music played into "Sonaro虚拟设备" reaches the
# virtual microphone only with stereo mix on, and the headphones at the monitor
# volume; the listen-only device reaches the headphones, never the virtual
# microphone. Checked by level in bands around each tone.
#   engine.sh <snvad_srv> <sonaro_engine_run> [<effect file>]
set -euo pipefail

snvad="$1"
runner="$2"
effect=()
[ -n "${3:-}" ] && effect=(--effect "$3")
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "engine, ${sound_server:-?}" "$*"; }

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
mkdir -p "$work/xdg" && chmod 700 "$work/xdg"
mkdir -p "$work/config"
# The driver's configuration goes to a registry store of the workspace's own.
export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"

"$snvad" >"$work/snvad.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/snvad.log" && break; sleep 0.1; done
grep -q ready "$work/snvad.log" || fail "snvad_srv did not start"
"$snvad" | grep -q "already running" || fail "a second snvad_srv did not find the first"

sox -n -r 48000 -c 2 -b 16 "$work/music.wav" synth 3 sine 1000 gain -6
sox -n -r 48000 -c 2 -b 16 "$work/listen.wav" synth 3 sine 2000 gain -6

# level <file> <low Hz> <high Hz>: RMS level in dBFS of the left channel in that band
# (a steep band pass: a tone 60 Hz outside is 57 dB down), without the recording's
# first half second.
level() { band_level "$1" "$2" "$3" 0.5; }
above() { level_above "$@"; }
below() { awk -v l="$1" -v t="$2" 'BEGIN { exit !(l == "-inf" || l < t) }'; }

# run <stereo mix 0|1>: records the virtual microphone and the headphones while
# music and listen-only audio play.
run() {
    "$runner" --source e2e_mic --sink e2e_headphones --seconds 6 --preset 1 "${effect[@]}" \
        --monitor 1 --stereo-mix "$1" \
        --monitor-volume 50 --music 100 --not-mix 100 --record 100 >"$work/runner$1.log" 2>&1 &
    local engine=$!
    pids+=($engine)
    for _ in $(seq 50); do grep -q "engine device\|did not open" "$work/runner$1.log" && break; sleep 0.1; done
    grep -q "link open" "$work/runner$1.log" || fail "the engine did not reach snvad_srv"
    grep -q "engine device .*(SAO)" "$work/runner$1.log" || fail "the engine device did not open"
    grep -q "cards pulse:e2e_mic -> pulse:e2e_headphones" "$work/runner$1.log" \
        || fail "the driver's configuration does not mark the stand-in cards"
    parecord --latency-msec=20 -d sonaro_vmic --rate=48000 --channels=2 --format=s16le \
        --file-format=wav "$work/vmic$1.wav" &
    local r1=$!
    parecord --latency-msec=20 -d e2e_headphones.monitor --rate=48000 --channels=2 --format=s16le \
        --file-format=wav "$work/phones$1.wav" &
    local r2=$!
    pids+=($r1 $r2)
    sleep 0.5
    paplay -d sonaro_vad "$work/music.wav" &
    local p1=$!
    paplay -d sonaro_listen_only "$work/listen.wav"
    wait $p1
    kill -INT $r1 $r2; wait $r1 $r2 2>/dev/null || true
    wait $engine || true
}

for mix in 0 1; do
    run $mix
    voice_mic="$(level "$work/vmic$mix.wav" 380 500)"
    music_mic="$(level "$work/vmic$mix.wav" 940 1060)"
    listen_mic="$(level "$work/vmic$mix.wav" 1940 2060)"
    voice_phones="$(level "$work/phones$mix.wav" 380 500)"
    music_phones="$(level "$work/phones$mix.wav" 940 1060)"
    listen_phones="$(level "$work/phones$mix.wav" 1940 2060)"
    echo "stereo mix $mix: virtual microphone voice $voice_mic, music $music_mic, listen-only $listen_mic dB;" \
         "headphones voice $voice_phones, music $music_phones, listen-only $listen_phones dB"
    above "$voice_mic" -40 || fail "no voice on the virtual microphone"
    # Absent means 25 dB or more below the voice on the same recording: the virtual
    # microphone's recording has a noise floor of its own, 33 to 40 dB below the
    # voice in the bands measured here.
    absent=$(awk -v v="$voice_mic" 'BEGIN { print v - 25 }')
    below "$listen_mic" "$absent" || fail "listen-only audio reached the virtual microphone"
    if [ $mix = 1 ]; then
        # About -13 dB expected; as on the headphones below, blocks a loaded machine
        # drops lower it (CI once measured -15.0 dB with the e2e tests in parallel).
        above "$music_mic" -21 || fail "no music on the virtual microphone with stereo mix on"
    else
        below "$music_mic" "$absent" || fail "music on the virtual microphone with stereo mix off"
    fi
    above "$voice_phones" -50 || fail "no monitored voice on the headphones"
    above "$listen_phones" -30 || fail "no listen-only audio on the headphones"
    # Music at -6 dBFS peak is -9 dB RMS; the monitor volume of 50 % takes 6 dB more.
    # -15 dB expected (-6 dB music at monitor volume 50); a loaded machine drops
    # some blocks of the 240-sample preset, which lowers the level, never raises it.
    above "$music_phones" -21 || fail "music on the headphones too low"
    below "$music_phones" -13 || fail "music on the headphones too loud"
done
# A sound server that stops answering while the engine runs (stopped with SIGSTOP)
# holds neither the driver's thread nor the engine's stop: the engine still ends
# after its two seconds.
"$runner" --source e2e_mic --sink e2e_headphones --seconds 2 --preset 1 >"$work/runner-stall.log" 2>&1 &
engine=$!
pids+=($engine)
for _ in $(seq 50); do grep -q "engine device\|did not open" "$work/runner-stall.log" && break; sleep 0.1; done
grep -q "engine device .*(SAO)" "$work/runner-stall.log" || fail "the engine device did not open (stall)"
kill -STOP "$sound_server_pid"
for _ in $(seq 100); do kill -0 $engine 2>/dev/null || break; sleep 0.1; done
stalled_engine_ended=1
kill -0 $engine 2>/dev/null && stalled_engine_ended=0
kill -CONT "$sound_server_pid"
[ $stalled_engine_ended = 1 ] || fail "the engine did not end while the sound server stood still"
wait $engine || true
echo "stalled sound server: the engine ended"

kill "${pids[0]}" 2>/dev/null || true
echo "PASS"
