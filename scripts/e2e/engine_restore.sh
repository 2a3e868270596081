#!/usr/bin/env bash
# The engine page on a private sound server and Xvfb, with snvad_srv for the virtual card
# and null sinks and sine sources for the real cards:
# - a microphone unplugged while the engine runs is named in the input box, which shows
#   the card again once it is back;
# - the program killed while the engine runs: its next start gives the desktop back by
#   itself, as it was at the latest switch-on (a headset and a microphone connected and
#   made the defaults between two runs included), and says so in a box "提示";
# - the sound server restarted while the engine runs: the engine stops by itself, the
#   desktop comes back on the new server as at switch-on, and a box says so.
#   engine_restore.sh <demo program folder> <snvad_srv> <shots folder>
set -euo pipefail

demo="$1"
snvad="$2"
shots="$3"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "engine restore, ${sound_server:-?}" "$*"; }

copy_program "$demo" || fail "no program at $demo"
[ -f "$work/program/rirUdizo.so" ] || fail "the demo folder has no engine driver"
setting="$work/program/setting"
rm -f "$setting/set.ini" "$setting/plugin-list.xml" "$setting/restore-devices.xml" "$setting/engine-running"
mkdir -p "$shots"

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_null_sink e2e_speakers "Speakers" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
mic_module=$tone_source_module
pactl set-default-sink e2e_headphones
pactl set-default-source e2e_mic
"$snvad" >"$work/snvad.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/snvad.log" && break; sleep 0.1; done
grep -q ready "$work/snvad.log" || fail "snvad_srv did not start"
start_xvfb || fail "Xvfb did not start"

# open_page: starts the program and waits for its window and the plug-in scan.
open_page() {
    start_program
    main_window >/dev/null || fail "no main window ($1)"
    for _ in $(seq 600); do [ -s "$setting/plugin-list.xml" ] && break; sleep 0.1; done
    sleep 1
    wid="$(main_window)" || fail "no main window after the scan ($1)"
}

# switch <from sink>: clicks the engine switch and waits for the default sink to leave
# <from sink>; the switch is at (5, 0) of the page, the page at (100, 40).
# On a loaded machine the page may not take the first click yet: the switch is clicked
# again while nothing has changed (it is disabled while the engine starts or stops).
switch() {
    for _ in 1 2 3; do
        xdotool mousemove --window "$wid" 145 65 click 1
        for _ in $(seq 100); do [ "$(pactl get-default-sink)" != "$1" ] && break; sleep 0.1; done
        [ "$(pactl get-default-sink)" != "$1" ] && return 0
    done
    import -window "$wid" "$shots/restore-switch-failed.png"
    fail "the engine switch did not change the default sink"
}

# A first run: switched on and off again, so a snapshot of that desktop exists.
open_page "first run"
switch e2e_headphones
[ -f "$setting/engine-running" ] || fail "no running marker while the engine runs"
# The microphone unplugged while the engine runs: the input box says so ("麦克风已断开…"
# instead of the card's name); plugged back, it shows the card again.
for _ in $(seq 100); do pactl list source-outputs | grep -q 'media.name = "engine input"' && break; sleep 0.1; done
pactl list source-outputs | grep -q 'media.name = "engine input"' || fail "the engine device did not open"
input_box() { # <name>: the input box (window x 435, y 8, 180 x 24) as $work/<name>.png
    import -window "$wid" "$work/window-$1.png"
    convert "$work/window-$1.png" -crop 180x24+435+8 +repage "$work/$1.png"
}
differs() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" -gt 50 ]; }
input_box running
pactl unload-module "$mic_module"
for _ in $(seq 50); do input_box gone; differs running gone && break; sleep 0.1; done
cp "$work/window-gone.png" "$shots/engine-page-microphone-gone.png"
echo "screenshot: $shots/engine-page-microphone-gone.png"
differs running gone || fail "the page did not say that the microphone is gone"
add_tone_source e2e_mic 440 >/dev/null
mic_module=$tone_source_module
for _ in $(seq 50); do input_box back; differs running back || break; sleep 0.1; done
differs running back && fail "the input box does not show the microphone again after it came back"
switch "$(pactl get-default-sink)"
for _ in $(seq 100); do [ -f "$setting/engine-running" ] || break; sleep 0.1; done
[ -f "$setting/engine-running" ] && fail "the running marker is left after switch-off"
stop_program

# Between two runs a headset and a second microphone come and become the defaults.
add_null_sink e2e_headset "USB Headset" >/dev/null
add_tone_source e2e_headset_mic 660 >/dev/null
pactl set-default-sink e2e_headset
pactl set-default-source e2e_headset_mic
before="$(desktop_state)"

# The second run is killed while the engine runs.
open_page "second run"
switch e2e_headset
sleep 1
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
[ "$(pactl get-default-sink)" != e2e_headset ] || fail "the engine did not run before the kill"
[ -f "$setting/engine-running" ] || fail "no running marker after the kill"

# The next start gives the desktop back by itself and says so.
start_program
box=""
for _ in $(seq 300); do
    box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at its start after the kill"
    sleep 0.1
done
[ -n "$box" ] || fail "the start after the kill said nothing"
import -window "$box" "$shots/restore-after-kill.png"
echo "screenshot: $shots/restore-after-kill.png"
restored="$(desktop_state)"
diff <(echo "$before") <(echo "$restored") >&2 || fail "the start after the kill did not give the desktop back"
[ -f "$setting/engine-running" ] && fail "the running marker is left after the restore"

# The sound server restarted while the engine runs: the engine stops by itself, gives
# the desktop back on the new server as at switch-on and says so; it is not left
# "running" in silence.
# The box is closed with its button; a window found may already be one the toolkit
# replaced, so it is looked up again until none is left.
for _ in $(seq 50); do
    box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] || break
    # Its OK button, centred near the bottom of the box.
    eval "$(xdotool getwindowgeometry --shell "$box" 2>/dev/null || true)"
    xdotool mousemove --window "$box" "$((${WIDTH:-490} / 2))" "$((${HEIGHT:-216} - 38))" click 1 2>/dev/null || true
    sleep 0.1
done
[ -z "$box" ] || fail "the restore's box did not close"
wid="$(main_window)" || fail "no main window after the restore's box"
switch e2e_headset
for _ in $(seq 100); do pactl list source-outputs | grep -q 'media.name = "engine input"' && break; sleep 0.1; done
pactl list source-outputs | grep -q 'media.name = "engine input"' || fail "the engine device did not open (third run)"
input_box running
stop_sound_server
for _ in $(seq 100); do input_box gone; differs running gone && break; sleep 0.1; done
differs running gone || fail "the page did not notice that the sound server went"
start_sound_server || fail "the sound server did not start again"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_null_sink e2e_speakers "Speakers" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
add_null_sink e2e_headset "USB Headset" >/dev/null
add_tone_source e2e_headset_mic 660 >/dev/null
box=""
for _ in $(seq 300); do
    box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "the page said nothing after the sound server restarted"
import -window "$box" "$shots/engine-after-server-restart.png"
echo "screenshot: $shots/engine-after-server-restart.png"
after_restart="$(desktop_state)"
diff <(echo "$before") <(echo "$after_restart") >&2 || fail "the desktop is not back after the server restarted"
pactl list source-outputs | grep -q 'media.name = "engine input"' && fail "the engine still runs after the server restarted"
stop_program
echo "PASS (engine restore)"
