#!/usr/bin/env bash
# The engine switch starts the virtual card's service itself: on a private minimal
# sound server and Xvfb, with no card service running and no user service manager
# (so the program starts snvad_srv from its install folder as a detached process),
# switching the engine on brings up the virtual microphone and the engine runs. The
# service keeps running after the program quits (a recorder's device stays).
#   card_service_start.sh <demo program folder> <snvad_srv>
set -euo pipefail

demo="$1"
snvad="$2"
source "$(dirname "$0")/workspace.sh"
make_workspace

fail() { e2e_fail "card service start" "$*"; }

copy_program "$demo" || fail "no program at $demo"
cp "$snvad" "$work/program/snvad_srv"
rm -f "$work/program/setting/set.ini" "$work/program/setting/restore-devices.xml"
# No user service manager: systemctl --user finds no bus here.
unset DBUS_SESSION_BUS_ADDRESS

# The service started by the program is ended by its pid at exit: the one process
# whose executable is this workspace's copy.
service_pid() {
    local exe
    for exe in /proc/[0-9]*/exe; do
        [ "$(readlink "$exe" 2>/dev/null)" = "$work/program/snvad_srv" ] && { exe="${exe#/proc/}"; echo "${exe%/exe}"; return 0; }
    done
    return 1
}
cleanup_extra() { local pid; pid="$(service_pid)" && kill "$pid" 2>/dev/null || true; }

start_pulse || fail "the sound server did not start"
add_null_sink e2e_headphones "Headphones" >/dev/null
add_tone_source e2e_mic 440 >/dev/null
pactl set-default-sink e2e_headphones
pactl set-default-source e2e_mic
pactl list short sources | grep -q sonaro_vmic && fail "a virtual microphone before the start"
start_xvfb || fail "Xvfb did not start"

start_program
wid="$(main_window)" || fail "no main window"
for _ in $(seq 600); do [ -s "$work/program/setting/plugin-list.xml" ] && break; sleep 0.1; done
sleep 1
wid="$(main_window)" || fail "no main window after the scan"

# The switch (as in engine_page.sh): the virtual microphone appears and becomes the
# desktop's default source once the engine runs.
xdotool mousemove --window "$wid" 145 65 click 1
for _ in $(seq 200); do [ "$(pactl get-default-source)" = sonaro_vmic ] && break; sleep 0.1; done
box="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^提示$" 2>/dev/null | head -n1 || true)"
[ -z "$box" ] || fail "a warning box instead of the engine"
pactl list short sources | grep -q sonaro_vmic || fail "no virtual microphone after switching the engine on"
[ "$(pactl get-default-source)" = sonaro_vmic ] || fail "the engine did not take the virtual microphone"
pid="$(service_pid)" || fail "no snvad_srv process of the program's folder"
echo "virtual microphone up; snvad_srv runs as pid $pid"
[ "$(ps -o sid= -p "$pid")" != "$(ps -o sid= -p "$program_pid")" ] || fail "the service is in the program's session"
[ "$(ps -o ppid= -p "$pid" | tr -d ' ')" != "$program_pid" ] || fail "the service is the program's child"

stop_program
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the service ended with the program"
pactl list short sources | grep -q sonaro_vmic || fail "the virtual microphone went with the program"
echo "PASS: the engine switch started the card service; it outlives the program"
