#!/usr/bin/env bash
# The engine switch of the program on a private sound server (E2E_SOUND_SERVER:
# minimal, stock or pipewire) and Xvfb: a null sink
# and a sine source stand in for the real headphones and microphone, snvad_srv for
# the virtual card. Switching on makes the virtual card the default sink and source
# and switches the other cards off, the engine's own aside; the switch shows on. Switching off gives
# every endpoint and default back as it was (pactl listings compared). Without the
# virtual card, and without the engine's driver, the switch gives a warning and the
# desktop stays as it was. Killed while
# the engine runs, the program's next start gives the desktop back with the
# emergency restore. Screenshots of the page and the settings tab, running and
# stopped, and of the restore's message.
#   engine_page.sh <demo program folder> <snvad_srv> <shots folder>
set -euo pipefail

demo="$1"
snvad="$2"
shots="$3"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "engine page, ${sound_server:-?}" "$*"; }

copy_program "$demo" || fail "no program at $demo"
[ -f "$work/program/rirUdizo.so" ] || fail "the demo folder has no engine driver"
rm -f "$work/program/setting/set.ini" "$work/program/setting/plugin-list.xml" \
    "$work/program/setting/restore-devices.xml"
mkdir -p "$shots"

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_null_sink e2e_speakers "Speakers" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
pactl set-default-sink e2e_headphones
pactl set-default-source e2e_mic

before="$(desktop_state)"
start_xvfb || fail "Xvfb did not start"

# refused_start <why>: the engine switch gives a warning box "提示" and leaves the
# desktop as it was; the program is ended afterwards.
refused_start() {
    start_program
    main_window >/dev/null || fail "no main window ($1)"
    sleep 2
    wid="$(main_window)" || fail "no main window ($1)"
    xdotool mousemove --window "$wid" 145 65 click 1
    local box=""
    for _ in $(seq 100); do
        box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no warning ($1)"
    sleep 1
    diff <(echo "$before") <(desktop_state) >&2 || fail "the desktop changed ($1)"
    kill -TERM "$program_pid"
    wait "$program_pid" 2>/dev/null || true
}
refused_start "no virtual card"

"$snvad" >"$work/snvad.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/snvad.log" && break; sleep 0.1; done
grep -q ready "$work/snvad.log" || fail "snvad_srv did not start"
before="$(desktop_state)"

# Without its driver the engine device does not open: everything is rolled back.
mv "$work/program/rirUdizo.so" "$work/rirUdizo.so"
refused_start "no engine driver"
mv "$work/rirUdizo.so" "$work/program/rirUdizo.so"
rm -f "$work/program/setting/restore-devices.xml"

start_program
wid="$(main_window)" || fail "no main window"
for _ in $(seq 600); do [ -s "$work/program/setting/plugin-list.xml" ] && break; sleep 0.1; done
sleep 1
wid="$(main_window)" || fail "no main window after the scan"
shot() { import -window "$wid" "$shots/$1"; echo "screenshot: $shots/$1"; }
shot engine-page-stopped.png

# The switch: the right panel from x = 100, its tabs 40 high, the switch at (5, 0) of the page.
xdotool mousemove --window "$wid" 145 65 click 1
virtual_sink=""
for _ in $(seq 150); do
    virtual_sink="$(pactl get-default-sink)"
    [ "$virtual_sink" != e2e_headphones ] && break
    sleep 0.1
done
sleep 2
kill -0 "$program_pid" 2>/dev/null || fail "the program died starting the engine"
running="$(desktop_state)"
echo "$running" | sed 's/^/  running: /'
pactl list sinks | grep -A3 "Name: $(pactl get-default-sink)$" | grep -q "Sonaro虚拟设备" ||
    fail "the default sink is not the virtual card's"
pactl list sources | grep -A3 "Name: $(pactl get-default-source)$" | grep -q "Sonaro虚拟设备" ||
    fail "the default source is not the virtual card's"
# The engine's own cards (the first ones) stay on: its driver reaches them through
# the sound server. Any other card is switched off.
echo "$running" | grep -q "^sink e2e_speakers off" || fail "the other card was not switched off"
echo "$running" | grep -q "^sink e2e_headphones on" || fail "the engine's own headphones were switched off"
shot engine-page-running.png
# The level meter below the switch (page at (100, 40), meter at (5, 50), 180 x 20)
# shows the stand-in microphone's tone: bright bars, against dark ones when stopped.
meter() { convert "$shots/$1" -crop 180x20+105+90 +repage -colorspace Gray -format "%[fx:mean]" info:; }
awk -v on="$(meter engine-page-running.png)" -v off="$(meter engine-page-stopped.png)" \
    'BEGIN { exit !(on > off + 0.2) }' || fail "the level meter does not show the microphone"
# The settings tab (the third tab button) shows the engine's status while it runs.
settings_tab() { xdotool mousemove --window "$wid" 275 20 click 1; sleep 0.5; }
engine_tab() { xdotool mousemove --window "$wid" 145 20 click 1; sleep 0.5; }
settings_tab
shot settings-tab-running.png
# Another buffer preset while the engine runs: the engine restarts on a driver
# configuration with the new buffer size (preset 1, 240 samples).
store="$XDG_CONFIG_HOME/regstore/HKEY_CURRENT_USER.reg"
grep -q '"BufferSize"=dword:000003c0' "$store" || fail "the driver's configuration has not the default 960 samples"
xdotool mousemove --window "$wid" 325 87 click 1 # the preset box
sleep 0.5
xdotool mousemove --window "$wid" 255 111 click 1 # its first item, "吉娃娃"
for _ in $(seq 100); do grep -q '"BufferSize"=dword:000000f0' "$store" && break; sleep 0.1; done
grep -q '"BufferSize"=dword:000000f0' "$store" || fail "the engine did not restart with 240 samples"
grep -q '"BufferSize"=dword:000003c0' "$store" && fail "the old buffer size is still configured"
sleep 2
kill -0 "$program_pid" 2>/dev/null || fail "the program died restarting the engine"
engine_tab

xdotool mousemove --window "$wid" 145 65 click 1
for _ in $(seq 150); do [ "$(pactl get-default-sink)" = e2e_headphones ] && break; sleep 0.1; done
sleep 2
after="$(desktop_state)"
diff <(echo "$before") <(echo "$after") >&2 || fail "switching off did not give the desktop back"
# The card's endpoints: its two playback endpoints and the virtual microphone.
for endpoint in "sinks sonaro_vad" "sinks sonaro_listen_only" "sources sonaro_vmic"; do
    set -- $endpoint
    [ "$(endpoint_state "${1%s}" "$2")" = off ] ||
        fail "the virtual card's $2 is still switched on with the engine off"
done
shot engine-page-stopped-again.png
settings_tab
shot settings-tab-stopped.png

# A program killed while the engine runs leaves the desktop switched over; the next
# start's emergency restore (the settings tab's button) gives it back as the
# snapshot of the first start recorded.
[ -s "$work/program/setting/restore-devices.xml" ] || fail "no snapshot was written at start"
engine_tab
xdotool mousemove --window "$wid" 145 65 click 1
for _ in $(seq 150); do [ "$(pactl get-default-sink)" != e2e_headphones ] && break; sleep 0.1; done
sleep 2
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
[ "$(pactl get-default-sink)" != e2e_headphones ] || fail "the engine did not start before the kill"
start_program
main_window >/dev/null || fail "no main window after the restart"
# The first window found may be one the program replaces while it starts.
sleep 2
wid="$(main_window)" || fail "no main window after the restart"
settings_tab
# On a loaded machine the tab may not take a click yet: the button is clicked again
# while no box has come (the box is modal, so a click that did arrive is not repeated).
box=""
for _ in 1 2 3; do
    xdotool mousemove --window "$wid" 310 295 click 1 # 恢复系统音频设置
    for _ in $(seq 50); do
        box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] && break
done
[ -n "$box" ] || fail "the emergency restore showed no message"
import -window "$box" "$shots/emergency-restore.png"
echo "screenshot: $shots/emergency-restore.png"
restored="$(desktop_state)"
diff <(echo "$before") <(echo "$restored") >&2 || fail "the emergency restore did not give the desktop back"
kill -TERM "$program_pid"
echo "PASS (engine page)"
