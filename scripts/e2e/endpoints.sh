#!/usr/bin/env bash
# The engine's endpoint switching on a private sound server (null sinks and sine
# sources stand in for real cards, null sinks and a remapped source for the virtual
# card): Start makes the virtual card the default sink and source and switches the
# other endpoints off (suspended), the listen-only one aside; a program's stream
# follows the default; Stop gives back exactly what `pactl` showed before. Then the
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
    [ -s "$work/pulse/pulse.log" ] && tail -n 20 "$work/pulse/pulse.log" | sed 's/^/  pulse: /' >&2
    exit 1
}

# What the server shows: each sink's and source's state, the defaults, and the sink
# of each program stream.
listing() {
    pactl list short sinks | awk '{print "sink " $2 " " $NF}'
    pactl list short sources | awk '{print "source " $2 " " $NF}'
    echo "default sink $(pactl get-default-sink)"
    echo "default source $(pactl get-default-source)"
    pactl list short sink-inputs | while read -r _ sink _; do
        echo "stream on $(pactl list short sinks | awk -v i="$sink" '$1 == i {print $2}')"
    done
}
state_of() { listing | awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name {print $3}'; }

start_pulse || fail "the private PulseAudio did not start"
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
pactl load-module module-remap-source source_name=snvad_mic master=snvad_main.monitor \
    "source_properties=\"device.description='Sonaro虚拟设备 麦克风 (SNVAD)'\"" >/dev/null
for sink in snvad_main snvad_listen; do pactl suspend-sink "$sink" 1; done
pactl suspend-source snvad_mic 1
sleep 0.5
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
    [ "$(state_of sink $name)" = SUSPENDED ] || fail "$name is not switched off"
done
for name in real_mic usb_mic; do
    [ "$(state_of source $name)" = SUSPENDED ] || fail "$name is not switched off"
done
for name in snvad_main snvad_listen; do
    [ "$(state_of sink $name)" != SUSPENDED ] || fail "$name is switched off while the engine runs"
done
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

# The snapshot, written the first time; then the engine dies while it runs.
"$tool" snapshot "$program" | grep -q "snapshot written" || fail "no snapshot written"
echo "== snapshot"; cat "$program/setting/restore-devices.xml"; echo
"$tool" engine "$program" < <(sleep 600) >"$work/killed.out" &
engine=$!
pids+=($engine)
for _ in $(seq 100); do grep -q "^engine on" "$work/killed.out" && break; sleep 0.1; done
grep -q "^engine on" "$work/killed.out" || fail "the engine did not start again"
kill -KILL "$engine"
wait "$engine" 2>/dev/null || true
sleep 0.3
[ "$(state_of sink real_speakers)" = SUSPENDED ] || fail "the killed engine left nothing to restore"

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
