#!/usr/bin/env bash
# The virtual card's service snvad_srv on a private sound server (E2E_SOUND_SERVER:
# minimal, stock or pipewire):
# - ten engine starts on one running service, buffer presets 1 and 3 alternating,
#   each put the voice (a tone on a stand-in microphone) on the virtual microphone,
#   heard by a recorder opened once before the first start and kept open (as a
#   streaming program keeps its device) and by one opened while each run plays;
# - a service killed with SIGKILL leaves its devices; the next one removes them and
#   makes exactly one set;
# - the sound server restarted: the service makes its devices again on the new one
#   and the voice reaches the virtual microphone again.
#   card_service.sh <snvad_srv> <sonaro_engine_run>
set -euo pipefail

snvad="$1"
runner="$2"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "card service, ${sound_server:-?}" "$*"; }

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
mkdir -p "$work/xdg" "$work/config" && chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"

# start_service <log>: starts snvad_srv, waits for its "ready"; sets service.
start_service() {
    start_card_service "$snvad" "$1" || fail "snvad_srv did not start ($1)"
    service=$card_service_pid
}
# wait_log <file> <pattern>: waits up to 10 s for a line in a log.
wait_log() {
    for _ in $(seq 100); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
# level <file> [start s] [length s]: RMS level (dBFS, left channel) of the 440 Hz band.
level() { band_level "$1" 380 500 "${2:-0.3}" ${3:+"$3"}; }
above() { level_above "$@"; }
record() { exec parecord --latency-msec=20 -d "$1" --rate=48000 --channels=2 --format=s16le --file-format=wav "$2"; }
# devices: how many sinks and sources the card has on the server (names, sorted).
devices() {
    { pactl list short sinks; pactl list short sources; } | awk '$2 ~ /^sonaro_/ {print $2}' | sort
}
one_set="$(printf '%s\n' sonaro_listen_only sonaro_listen_only.monitor sonaro_vad sonaro_vad.monitor \
    sonaro_vmic sonaro_vmic_sink sonaro_vmic_sink.monitor | sort)"

# voiced <file>: how many seconds of a recording carry the voice (the 440 Hz band,
# silences over 0.3 s taken out). A recording's clock is the server's: it may
# deliver late and in bursts, so the voice is measured by its length, not by when.
voiced() {
    sox "$1" "$1.voice.wav" remix 1 sinc -t 30 380-500 silence -l 1 0.1 1% -1 0.3 1%
    soxi -D "$1.voice.wav"
}
# run_engine <name> <preset>: the engine runs 3 s; a recorder opened once its device
# is open records the virtual microphone until the engine has ended and it holds
# 1.2 s of audio (48 kHz, 4 bytes a frame, 44 of header).
run_engine() {
    "$runner" --source e2e_mic --sink e2e_headphones --seconds 3 --preset "$2" --monitor 0 \
        >"$work/runner-$1.log" 2>&1 &
    local engine=$!
    pids+=($engine)
    wait_log "$work/runner-$1.log" "engine device\|did not open" || true
    grep -q "link open" "$work/runner-$1.log" || fail "the engine did not reach snvad_srv ($1)"
    grep -q "engine device" "$work/runner-$1.log" || fail "the engine device did not open ($1)"
    record sonaro_vmic "$work/vmic-$1.wav" &
    local recorder=$!
    pids+=($recorder)
    wait $engine || true
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/vmic-$1.wav" 2>/dev/null || echo 0)" -ge 230444 ] && break
        sleep 0.1
    done
    kill -INT $recorder; wait $recorder 2>/dev/null || true
}
# heard <name>: fails unless run <name>'s recording carries the voice for 1 s at
# least, at a level above -40 dBFS.
heard() {
    local seconds voice
    seconds="$(voiced "$work/vmic-$1.wav")"
    voice="$(level "$work/vmic-$1.wav.voice.wav" 0)"
    echo "run $1: voice for $seconds s at $voice dB"
    awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' && above "$voice" -40 ||
        fail "run $1: no voice on the virtual microphone"
}

start_service service1.log
record sonaro_vmic "$work/kept.wav" &
kept=$!
pids+=($kept)
for run in 1 2 3 4 5 6 7 8 9 10; do
    preset=$(( run % 2 == 1 ? 1 : 3 ))
    echo "start $run: preset $preset"
    run_engine "$run" $preset
    heard "$run"
done
kill -INT $kept; wait $kept 2>/dev/null || true
# The kept recording is measured by how long the voice lasts in it: ten runs of 3 s
# (each heard for 1.5 to 2.5 s by the recorders above, the engine's start taking
# the rest), at least 1.2 s each; a microphone that went silent for good after the
# fifth start would leave less.
voiced="$(voiced "$work/kept.wav")"
echo "kept recorder: voice for $voiced s of ten runs"
awk -v s="$voiced" 'BEGIN { exit !(s >= 12) }' || fail "the recorder opened before the engine heard voice for $voiced s"

# Killed: its devices stay; the next service removes them and makes one set.
kill -KILL "$service"; wait "$service" 2>/dev/null || true
[ "$(devices)" = "$one_set" ] || fail "the killed service's devices are not what it made: $(devices)"
start_service service2.log
grep -q "removed" "$work/service2.log" || fail "the new service did not remove the old devices"
[ "$(devices)" = "$one_set" ] || fail "devices after a second service: $(devices)"
run_engine k 3
heard k

# The sound server restarted: the service makes its card again.
restart_sound_server || fail "the sound server did not start again"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
wait_log "$work/service2.log" "ready again" || fail "the service did not make its card again"
kill -0 "$service" 2>/dev/null || fail "the service ended with the sound server"
[ "$(devices)" = "$one_set" ] || fail "devices on the new server: $(devices)"
run_engine r 1
heard r
echo "PASS"
