#!/usr/bin/env bash
# The voice engine recovering while it runs, on a private sound server: the engine from
# the command line (the driver DOZERU on a stand-in microphone and headphones), snvad_srv
# for the virtual card, a tone as the voice.
# - The microphone removed: the engine's recording is not moved to another source (the
#   virtual microphone would record the engine's own output); the microphone back: the
#   voice reaches the virtual microphone again, the engine never restarted.
# - The card service killed and started again: the engine's link finds it again and the
#   voice reaches the virtual microphone within 2 s of the new service being ready; the
#   same for a service that starts only after the engine.
#   engine_recovery.sh <snvad_srv> <sonaro_engine_run> microphone|service
set -euo pipefail

snvad="$1"
runner="$2"
scenario="$3"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "engine recovery, ${sound_server:-?}" "$*"; }

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
mic_module=$tone_source_module
mkdir -p "$work/xdg" "$work/config" && chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"

# start_snvad <log>: the card service; waits for it to be ready.
start_snvad() {
    start_card_service "$snvad" "$1" || fail "snvad_srv did not start ($1)"
    snvad_pid=$card_service_pid
}
start_snvad snvad.log

# voice_level <seconds> <skip>: records that many seconds of the virtual microphone
# (waiting for the recording to reach that length, 20 s at most) and prints the level of
# the voice (440 Hz band, left channel) after its first <skip> seconds.
voice_level() {
    local file="$work/vmic-$RANDOM.wav"
    local bytes
    bytes="$(awk -v s="$1" 'BEGIN { printf "%d", 44 + s * 48000 * 4 }')"
    parecord --latency-msec=20 -d sonaro_vmic --rate=48000 --channels=2 --format=s16le \
        --file-format=wav "$file" &
    local r=$!
    for _ in $(seq 200); do
        [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ge "$bytes" ] && break
        kill -0 $r 2>/dev/null || break
        sleep 0.1
    done
    kill -INT $r 2>/dev/null; wait $r 2>/dev/null || true
    band_level "$file" 380 500 "$2"
}
above() { level_above "$@"; }
below() { awk -v l="$1" -v t="$2" 'BEGIN { exit !(l == "" || l == "-inf" || l < t) }'; }

"$runner" --source e2e_mic --sink e2e_headphones --seconds 60 --preset 1 --monitor 0 \
    >"$work/runner.log" 2>&1 &
engine=$!
pids+=($engine)
for _ in $(seq 100); do grep -q "engine device\|did not open" "$work/runner.log" && break; sleep 0.1; done
grep -q "link open" "$work/runner.log" || fail "the engine did not reach snvad_srv"
grep -q "engine device .*(SAO)" "$work/runner.log" || fail "the engine device did not open"
level="$(voice_level 2 0.5)"
echo "running: voice on the virtual microphone $level dB"
above "$level" -40 || fail "no voice on the virtual microphone at first"

# The source the engine's recording stream ("engine input") is connected to.
engine_input_source() {
    local index
    index="$(pactl list source-outputs | awk '/^Source Output #/ {s = ""} /^\tSource: / {s = $2}
        /media.name = "engine input"/ {print s; exit}')"
    [ -n "$index" ] || return 0
    pactl list short sources | awk -v i="$index" '$1 == i {print $2}'
}

case "$scenario" in
microphone)
# The microphone unplugged: its stream is not moved onto the virtual microphone (the
# default source here, as while the engine runs on a desktop).
pactl set-default-source sonaro_vmic
pactl unload-module "$mic_module"
sleep 1
moved="$(engine_input_source)"
case "$moved" in sonaro_*) fail "the engine's recording was moved to the virtual card's $moved" ;; esac
kill -0 $engine 2>/dev/null || fail "the engine ended when the microphone went"
level="$(voice_level 1.5 0.5)"
echo "microphone removed: the engine records from '${moved:-nothing}', virtual microphone $level dB"
below "$level" -60 || fail "a voice on the virtual microphone without a microphone"

# The microphone back under its name: the voice flows again, no restart.
add_tone_source e2e_mic 440 >/dev/null
mic_module=$tone_source_module
level="$(voice_level 2.5 1.5)"
echo "microphone back: voice on the virtual microphone $level dB"
above "$level" -40 || fail "the voice did not come back with the microphone"
[ "$(engine_input_source)" = e2e_mic ] || fail "the engine does not record from the microphone again"
;;
service)

# The card service killed and started again: within 2 s of it being ready the voice
# reaches the virtual microphone.
kill -KILL $snvad_pid
wait $snvad_pid 2>/dev/null || true
start_snvad snvad2.log
level="$(voice_level 3 2)"
echo "card service restarted: voice on the virtual microphone after 2 s $level dB"
above "$level" -40 || fail "the voice did not reach the new card service within 2 s"
kill -0 $engine 2>/dev/null || fail "the engine ended when the card service went"

# An engine started while the card service is not there finds it once it comes.
kill -TERM $engine 2>/dev/null || true
wait $engine 2>/dev/null || true
kill -TERM $snvad_pid
wait $snvad_pid 2>/dev/null || true
"$runner" --source e2e_mic --sink e2e_headphones --seconds 60 --preset 1 --monitor 0 \
    >"$work/runner2.log" 2>&1 &
engine=$!
pids+=($engine)
for _ in $(seq 100); do grep -q "engine device\|did not open" "$work/runner2.log" && break; sleep 0.1; done
grep -q "link not found" "$work/runner2.log" || fail "the engine found a card service that had ended"
grep -q "engine device .*(SAO)" "$work/runner2.log" || fail "the engine device did not open without the service"
start_snvad snvad3.log
level="$(voice_level 3 2)"
echo "card service started after the engine: voice on the virtual microphone after 2 s $level dB"
above "$level" -40 || fail "the engine did not find the card service within 2 s"
;;
*) fail "unknown scenario $scenario" ;;
esac

kill -TERM $engine 2>/dev/null || true
wait $engine 2>/dev/null || true
echo "PASS (engine recovery: $scenario)"
