#!/usr/bin/env bash
# The engine's endpoint switching on a private sound server (E2E_SOUND_SERVER: minimal,
# stock or pipewire; null sinks and tone sources stand in for real cards, null sinks
# and a remapped source for the virtual card): Start makes the virtual card the
# default sink and source and switches the other endpoints off (muted, as the
# desktop's volume control shows), the listen-only one aside; a program's stream
# follows the default; a program playing to a switched-off card is not heard there,
# and is again after Stop; Stop gives back exactly what `pactl` showed before. Then the
# snapshot is written, the engine killed while it runs, and the emergency restore
# gives the real devices and defaults back; a missing and a broken snapshot give
# their messages and change nothing.
# Usage: endpoints.sh <sonaro_endpoints>
set -euo pipefail

tool="$1"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL: $*" >&2
    for log in $(sound_server_logs); do tail -n 10 "$log" | sed "s|^|  $(basename "$log"): |" >&2; done
    exit 1
}

# What the desktop shows: each sink and source (monitors aside) with its mute
# switch, the defaults, and the sink of each program stream. Not the SUSPENDED
# state: the server suspends and resumes idle devices by itself.
listing() {
    pactl list short sinks | awk '{print $2}' | while read -r name; do
        echo "sink $name $(pactl get-sink-mute "$name")"
    done
    pactl list short sources | awk '$2 !~ /\.monitor$/ {print $2}' | while read -r name; do
        echo "source $name $(pactl get-source-mute "$name")"
    done
    echo "default sink $(pactl get-default-sink)"
    echo "default source $(pactl get-default-source)"
    pactl list short sink-inputs | while read -r _ sink _; do
        echo "stream on $(pactl list short sinks | awk -v i="$sink" '$1 == i {print $2}')"
    done
}
state_of() { listing | awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name {print $NF}'; }
off=yes # state_of of a switched-off endpoint: muted

# heard <sink>: the level (dBFS RMS, left channel) of a tone that a program plays to
# that sink, in half a second recorded from its monitor while it plays.
sox -n -r 48000 -c 2 -b 16 "$work/probe.wav" synth 10 sine 1000 gain -6
heard() {
    rm -f "$work/heard.wav"
    paplay -d "$1" "$work/probe.wav" &
    local player=$!
    parecord --latency-msec=20 -d "$1.monitor" --rate=48000 --channels=2 --format=s16le \
        --file-format=wav "$work/heard.wav" &
    local recorder=$!
    pids+=($player $recorder)
    # Half a second of audio (4 bytes a frame, 44 of header), however long it takes.
    for _ in $(seq 80); do
        [ "$(stat -c %s "$work/heard.wav" 2>/dev/null || echo 0)" -ge 96044 ] && break
        sleep 0.1
    done
    kill -INT $recorder; wait $recorder 2>/dev/null || true
    kill $player 2>/dev/null || true; wait $player 2>/dev/null || true
    sox "$work/heard.wav" -n remix 1 stats 2>&1 | awk '/RMS lev dB/ {print $4}'
}
loud() { awk -v l="$1" 'BEGIN { exit !(l != "" && l != "-inf" && l > -20) }'; }

start_sound_server || fail "the sound server did not start"
program="$work/program"
mkdir -p "$program"

# The real devices: two playback cards, two microphones; a program plays into the
# default sink without naming it.
add_null_sink real_speakers "Speakers (real card)" >/dev/null
add_null_sink real_hdmi "HDMI Output" >/dev/null
add_tone_source real_mic 440 >/dev/null
add_tone_source usb_mic 880 >/dev/null
pactl set-default-sink real_speakers
pactl set-default-source real_mic
sox -n -r 48000 -c 2 -b 16 -t raw - synth 600 sine 300 gain -20 2>/dev/null |
    pacat --latency-msec=50 --rate=48000 --channels=2 --format=s16le --raw &
pids+=($!)
sleep 0.5

# Without the virtual card the engine changes nothing.
plain="$(listing)"
set +e
"$tool" engine "$program" </dev/null >"$work/no-card.out"
status=$?
set -e
[ "$status" = 2 ] || fail "engine without the virtual card answered $status, wanted 2"
[ "$(listing)" = "$plain" ] || fail "the engine without the virtual card changed the server"

# The virtual card, switched off as Stop leaves it.
add_null_sink snvad_main "Sonaro虚拟设备 (SNVAD)" >/dev/null
add_null_sink snvad_listen "只听不混音设备 (Sonaro虚拟设备 SNVAD)" >/dev/null
# As snvad_srv builds it: the microphone is a source over the monitor of a sink of its
# own, marked as no endpoint, that must neither become the default nor be suspended.
pactl load-module module-null-sink sink_name=snvad_mic_sink \
    "sink_properties=\"device.description='Sonaro虚拟设备 microphone sink (SNVAD)' sonaro.endpoint=no\"" >/dev/null
pactl load-module module-remap-source source_name=snvad_mic master=snvad_mic_sink.monitor \
    "source_properties=\"device.description='Sonaro虚拟设备 麦克风 (SNVAD)'\"" >/dev/null
for sink in snvad_main snvad_listen; do pactl set-sink-mute "$sink" 1; done
pactl set-source-mute snvad_mic 1
sleep 0.5
level="$(heard real_hdmi)"
echo "a program on real_hdmi before the engine: $level dB"
loud "$level" || fail "a program playing to real_hdmi is not heard there before the engine"
before="$(listing)"
echo "== before"; echo "$before"

# Start and Stop.
mkfifo "$work/control"
"$tool" engine "$program" <"$work/control" >"$work/engine.out" &
engine=$!
pids+=($engine)
exec 3>"$work/control"
for _ in $(seq 100); do grep -q "^engine on" "$work/engine.out" && break; sleep 0.1; done
grep -q "^engine on" "$work/engine.out" || fail "the engine did not start: $(cat "$work/engine.out")"
sleep 0.5
echo "== running"; listing
[ "$(pactl get-default-sink)" = snvad_main ] || fail "default sink is $(pactl get-default-sink)"
[ "$(pactl get-default-source)" = snvad_mic ] || fail "default source is $(pactl get-default-source)"
for name in real_speakers real_hdmi; do
    [ "$(state_of sink $name)" = $off ] || fail "$name is not switched off"
done
for name in real_mic usb_mic; do
    [ "$(state_of source $name)" = $off ] || fail "$name is not switched off"
done
for name in snvad_main snvad_listen snvad_mic_sink; do
    [ "$(state_of sink $name)" != $off ] || fail "$name is switched off while the engine runs"
done
[ "$(state_of source snvad_mic)" != $off ] || fail "the virtual microphone is switched off"
level="$(heard real_hdmi)"
echo "a program on the switched-off real_hdmi: $level dB"
! loud "$level" || fail "a program playing to the switched-off real_hdmi is heard there"
listing | grep -qx "stream on snvad_main" || fail "the program's stream did not follow the default"
grep -q "^DefaultPlayMultimedia=real_speakers" "$program/setting/set.ini" ||
    fail "set.ini does not hold the default sink: $(cat "$program/setting/set.ini")"

echo stop >&3
exec 3>&-
wait "$engine" || fail "the engine's stop failed"
sleep 0.5
after="$(listing)"
echo "== after"; echo "$after"
[ "$after" = "$before" ] || fail "Stop did not give back what was there: $(diff <(echo "$before") <(echo "$after"))"
level="$(heard real_hdmi)"
echo "a program on real_hdmi after Stop: $level dB"
loud "$level" || fail "a program playing to real_hdmi is not heard there after Stop"

# The snapshot, written the first time; then the engine dies while it runs.
"$tool" snapshot "$program" | grep -q "snapshot written" || fail "no snapshot written"
echo "== snapshot"; cat "$program/setting/restore-devices.xml"; echo
mkfifo "$work/control2"
"$tool" engine "$program" <"$work/control2" >"$work/killed.out" &
engine=$!
pids+=($engine)
exec 4>"$work/control2"
for _ in $(seq 100); do grep -q "^engine on" "$work/killed.out" && break; sleep 0.1; done
grep -q "^engine on" "$work/killed.out" || fail "the engine did not start again"
kill -KILL "$engine"
wait "$engine" 2>/dev/null || true
exec 4>&-
sleep 0.3
[ "$(state_of sink real_speakers)" = $off ] || fail "the killed engine left nothing to restore"

"$tool" restore "$program" >"$work/restore.out" || fail "emergency restore answered $?: $(cat "$work/restore.out")"
cat "$work/restore.out"
grep -q "恢复完成" "$work/restore.out" || fail "no \"恢复完成\""
sleep 0.5
# The real devices, the defaults and the stream come back; the virtual card stays on
# until the program hides it again.
real() { grep -v " snvad_" <<<"$1"; }
[ "$(real "$(listing)")" = "$(real "$before")" ] ||
    fail "the emergency restore did not give back: $(diff <(real "$before") <(real "$(listing)"))"

# A broken snapshot and a missing one: their messages, nothing changed.
restored="$(listing)"
printf 'not xml' >"$program/setting/restore-devices.xml"
set +e
"$tool" restore "$program" >"$work/broken.out"; broken=$?
rm "$program/setting/restore-devices.xml"
"$tool" restore "$program" >"$work/missing.out"; missing=$?
set -e
cat "$work/broken.out" "$work/missing.out"
[ "$broken" = 2 ] && grep -q "恢复失败:解析恢复文件失败" "$work/broken.out" || fail "broken snapshot: $broken"
[ "$missing" = 1 ] && grep -q "恢复失败:没有找到恢复文件" "$work/missing.out" || fail "missing snapshot: $missing"
[ "$(listing)" = "$restored" ] || fail "a failed restore changed the server"
echo "PASS"
