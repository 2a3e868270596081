#!/usr/bin/env bash
# End-to-end scenarios of the sound pad's hotkeys: the program runs on a private
# Xvfb display from a private copy of the demo program folder, whose player is a
# fake "crown" that records its arguments and its process id and then plays for
# 30 s (sleeps). Keys are typed through XTEST while a window of another program
# has the focus; that window records the keys it receives.
#   scripts/e2e/soundpad.sh <scenario> <demo program folder> <sonaro_xkey> <sonaro_keywindow>
# Scenarios:
#   hotkey-plays        a bound key starts the player with the right arguments and
#                       still reaches the focused window
#   switch-off          with the master switch off a bound key starts nothing
#   numpad-numlock      numeric-pad bindings fire only while Num Lock is on
#   second-ends-first   a second sound ends the first player; quitting ends the second
set -euo pipefail

scenario="$1"
demo="$2"
xkey="$3"
keywindow="$4"

source "$(dirname "$0")/workspace.sh"
make_workspace
# Players the program left running end too.
cleanup_extra() {
    if [ -f "$work/program/crown.pids" ]; then
        xargs -r kill <"$work/program/crown.pids" 2>/dev/null || true
    fi
}

fail() {
    echo "FAIL (soundpad $scenario): $*" >&2
    for f in program.log window.keys program/crown.args; do
        [ -s "$work/$f" ] && sed "s/^/  $f: /" "$work/$f" >&2
    done
    exit 1
}

copy_program "$demo" || fail "no program at $program"
[ -s "$work/program/setting/hotkey.xml" ] || fail "the demo folder has no bindings"
rm -f "$work/program/setting/set.ini"

# The fake player: its arguments go to crown.args (whole, renamed into place), its
# pid to crown.pids, one a line; then it "plays" until it is ended.
cat >"$work/program/crown" <<'PLAYER'
#!/bin/sh
here="$(dirname "$0")"
echo $$ >>"$here/crown.pids"
printf '%s\n' "$@" >"$here/crown.args.new"
mv "$here/crown.args.new" "$here/crown.args"
exec sleep 30
PLAYER
chmod +x "$work/program/crown"

start_xvfb || fail "Xvfb did not start"

# The demo's bindings: numeric pad 1 掌声\鼓掌, 2 欢呼\欢呼, 3 提示音\叮.
sound_of() { echo "$work/program/sound/$1.mp3"; }

# Waits up to 10 s for the player to have been started n times in all.
wait_players() {
    local n="$1"
    for _ in $(seq 100); do
        [ -f "$work/program/crown.pids" ] && [ "$(wc -l <"$work/program/crown.pids")" -ge "$n" ] &&
            [ -f "$work/program/crown.args" ] && return 0
        sleep 0.1
    done
    return 1
}

players_started() {
    if [ -f "$work/program/crown.pids" ]; then wc -l <"$work/program/crown.pids"; else echo 0; fi
}

expect_arguments() {
    local expected
    expected="$(printf '%s\n' -f "$1" "$2")"
    [ "$(cat "$work/program/crown.args")" = "$expected" ] ||
        fail "player arguments $(tr '\n' ' ' <"$work/program/crown.args"), expected -f $1 $2"
}

# Counts the key window's records of a keysym.
keys_received() { grep -cx "$1" "$work/window.keys" || true; }

start_program() {
    "$program" >>"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    local wid=""
    for _ in $(seq 300); do
        wid="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^Sonaro" 2>/dev/null |
               head -n1 || true)"
        [ -n "$wid" ] && break
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no main window"
    # The hook thread writes its time-out into the registry store first thing, then
    # starts listening.
    local store="$XDG_CONFIG_HOME/regstore/HKEY_CURRENT_USER.reg"
    for _ in $(seq 100); do
        grep -q "LowLevelHooksTimeout" "$store" 2>/dev/null && break
        sleep 0.1
    done
    grep -q '"LowLevelHooksTimeout"=dword:00001388' "$store" 2>/dev/null ||
        fail "the hook thread did not write LowLevelHooksTimeout=5000"
    sleep 1

    # Another program takes the focus.
    "$keywindow" "$work/window.keys" 2>"$work/window.err" &
    pids+=($!)
    for _ in $(seq 100); do [ -f "$work/window.keys" ] && break; sleep 0.1; done
    [ -f "$work/window.keys" ] || fail "the key window did not take the focus"
}

# Types keys and waits until the key window has received them all.
type_keys() {
    local numlock="$1" before
    shift
    before="$(wc -l <"$work/window.keys")"
    "$xkey" --numlock "$numlock" "$@" || fail "sonaro_xkey $*"
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/window.keys")" -ge $((before + $#)) ] && return 0
        sleep 0.1
    done
    fail "the focused window did not receive $*"
}

quit_program() {
    kill -TERM "$program_pid"
    for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not quit on SIGTERM"
    local rc=0
    wait "$program_pid" || rc=$?
    [ "$rc" = 0 ] || fail "exit code $rc after SIGTERM, expected 0"
}

case "$scenario" in
hotkey-plays)
    start_program
    type_keys on KP_1
    wait_players 1 || fail "numeric pad 1 started no player"
    expect_arguments 32768 "$(sound_of 掌声/鼓掌)"
    [ "$(keys_received KP_1)" = 1 ] || fail "the focused window did not get KP_1"
    quit_program
    ;;
switch-off)
    printf '[set]\r\nAssistSoundKeySwitch=0\r\n' >"$work/program/setting/set.ini"
    start_program
    type_keys on KP_1 KP_2
    sleep 1.5
    [ "$(players_started)" = 0 ] || fail "a player started with the switch off"
    quit_program
    grep -q "AssistSoundKeySwitch=0" "$work/program/setting/set.ini" ||
        fail "the switch was not written back at shutdown"
    ;;
numpad-numlock)
    start_program
    type_keys off KP_1
    sleep 1.5
    [ "$(players_started)" = 0 ] || fail "numeric pad 1 played with Num Lock off"
    type_keys on KP_3
    wait_players 1 || fail "numeric pad 3 started no player with Num Lock on"
    expect_arguments 32768 "$(sound_of 提示音/叮)"
    quit_program
    ;;
second-ends-first)
    start_program
    type_keys on KP_1
    wait_players 1 || fail "numeric pad 1 started no player"
    first="$(sed -n 1p "$work/program/crown.pids")"
    kill -0 "$first" 2>/dev/null || fail "the first player is not playing"
    type_keys on KP_2
    wait_players 2 || fail "numeric pad 2 started no player"
    expect_arguments 32768 "$(sound_of 欢呼/欢呼)"
    second="$(sed -n 2p "$work/program/crown.pids")"
    for _ in $(seq 50); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$first" 2>/dev/null && fail "the first player still plays"
    kill -0 "$second" 2>/dev/null || fail "the second player is not playing"
    quit_program
    for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$second" 2>/dev/null && fail "the player outlived the program"
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok: soundpad $scenario"
