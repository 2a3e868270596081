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
#   to-virtual-microphone
#                       with the engine on and 立体声混音 on, a sound of the pad, played by
#                       the real player (mpg123) into the desktop's default playback device,
#                       which the engine switch made the virtual card's, is heard on the
#                       virtual microphone; a second sound ends it there, and the second
#                       is gone again when it ends by itself. On a private sound server
#                       (E2E_SOUND_SERVER, see workspace.sh) with snvad_srv as the
#                       virtual card; takes snvad_srv as a fifth argument.
set -euo pipefail

scenario="$1"
demo="$2"
xkey="$3"
keywindow="$4"
snvad="${5:-}"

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
        [ -s "$work/$f" ] && sed "s|^|  $f: |" "$work/$f" >&2
    done
    for f in "$work/snvad.log" $(sound_server_logs); do
        [ -s "$f" ] && tail -n 8 "$f" | sed "s|^|  $(basename "$f"): |" >&2
    done
    exit 1
}

copy_program "$demo" || fail "no program at $program"
[ -s "$work/program/setting/hotkey.xml" ] || fail "the demo folder has no bindings"
rm -f "$work/program/setting/set.ini"

# The fake player: its arguments go to crown.args (whole, renamed into place), its
# pid to crown.pids, one a line; then it "plays" until it is ended.
install_fake_player() {
    cat >"$work/program/crown" <<'PLAYER'
#!/bin/sh
here="$(dirname "$0")"
echo $$ >>"$here/crown.pids"
printf '%s\n' "$@" >"$here/crown.args.new"
mv "$here/crown.args.new" "$here/crown.args"
exec sleep 30
PLAYER
    chmod +x "$work/program/crown"
}
[ "$scenario" = to-virtual-microphone ] || install_fake_player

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

# open_pad_program: starts the program (workspace.sh's start_program), waits for its
# main window (sets wid) and its keyboard hook.
open_pad_program() {
    start_program
    main_window >/dev/null || fail "no main window"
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
    wid="$(main_window)" || fail "no main window"
}

# focus_key_window: another program takes the focus.
focus_key_window() {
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

# tone_sound <sound path> <seconds> <Hz>: the demo's sound made a tone at -6 dBFS.
tone_sound() {
    sox -q -n -r 44100 -c 2 "$work/tone.wav" synth "$2" sine "$3" gain -6
    lame --quiet -b 128 "$work/tone.wav" "$(sound_of "$1")"
}

# recent_level <low Hz> <high Hz>: band level of the virtual microphone's recording
# over its latest half second (empty while it holds less).
recent_level() {
    local frames=$(($(stat -c %s "$work/vmic.raw") / 4)) half=24000
    [ "$frames" -gt "$half" ] || return 0
    tail -c +$(((frames - half) * 4 + 1)) "$work/vmic.raw" | head -c $((half * 4)) |
        sox -t raw -r 48000 -c 2 -e signed -b 16 - "$work/recent.wav"
    band_level "$work/recent.wav" "$1" "$2" 0
}

# wait_heard <low Hz> <high Hz> <dB>: waits up to 15 s for the band to rise above dB
# on the virtual microphone; prints the level heard.
wait_heard() {
    local level=""
    for _ in $(seq 150); do
        level="$(recent_level "$1" "$2")"
        level_above "$level" "$3" && { echo "$level"; return 0; }
        sleep 0.1
    done
    echo "${level:-nothing}"
    return 1
}

# wait_gone <low Hz> <high Hz> <dB>: waits up to 15 s for the band to fall below dB.
wait_gone() {
    local level=""
    for _ in $(seq 150); do
        level="$(recent_level "$1" "$2")"
        [ -n "$level" ] && ! level_above "$level" "$3" && { echo "$level"; return 0; }
        sleep 0.1
    done
    echo "${level:-nothing}"
    return 1
}

case "$scenario" in
hotkey-plays)
    open_pad_program
    focus_key_window
    type_keys on KP_1
    wait_players 1 || fail "numeric pad 1 started no player"
    expect_arguments 32768 "$(sound_of 掌声/鼓掌)"
    [ "$(keys_received KP_1)" = 1 ] || fail "the focused window did not get KP_1"
    quit_program
    ;;
switch-off)
    printf '[set]\r\nAssistSoundKeySwitch=0\r\n' >"$work/program/setting/set.ini"
    open_pad_program
    focus_key_window
    type_keys on KP_1 KP_2
    sleep 1.5
    [ "$(players_started)" = 0 ] || fail "a player started with the switch off"
    quit_program
    grep -q "AssistSoundKeySwitch=0" "$work/program/setting/set.ini" ||
        fail "the switch was not written back at shutdown"
    ;;
numpad-numlock)
    open_pad_program
    focus_key_window
    type_keys off KP_1
    sleep 1.5
    [ "$(players_started)" = 0 ] || fail "numeric pad 1 played with Num Lock off"
    type_keys on KP_3
    wait_players 1 || fail "numeric pad 3 started no player with Num Lock on"
    expect_arguments 32768 "$(sound_of 提示音/叮)"
    quit_program
    ;;
second-ends-first)
    open_pad_program
    focus_key_window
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
to-virtual-microphone)
    [ -x "$snvad" ] || fail "no snvad_srv given"
    start_sound_server || fail "the sound server did not start"
    add_null_sink e2e_headphones "Headphones" >/dev/null
    add_tone_source e2e_mic 440 >/dev/null
    pactl set-default-sink e2e_headphones
    pactl set-default-source e2e_mic
    start_card_service "$snvad" snvad.log || fail "snvad_srv did not start"
    # Pad 1 plays 20 s of 1500 Hz, pad 2 one second of 2500 Hz: apart from the
    # microphone's 440 Hz and its harmonics, which the effect may add.
    tone_sound 掌声/鼓掌 20 1500
    tone_sound 欢呼/欢呼 1 2500
    printf '[set]\r\nSwitchStereoMix=1\r\n' >"$work/program/setting/set.ini"
    open_pad_program
    # The engine switch, on the engine page that the program starts with.
    xdotool mousemove --window "$wid" 145 65 click 1
    for _ in $(seq 150); do [ "$(pactl get-default-sink)" = sonaro_vad ] && break; sleep 0.1; done
    [ "$(pactl get-default-sink)" = sonaro_vad ] || fail "the engine did not make the virtual card the default"
    parecord --latency-msec=20 -d sonaro_vmic --rate=48000 --channels=2 --format=s16le --raw \
        >"$work/vmic.raw" 2>"$work/parecord.log" &
    pids+=($!)
    voice="$(wait_heard 380 500 -40)" || fail "no voice on the virtual microphone ($voice dB)"
    quiet="$(recent_level 1440 1560)"
    level_above "$quiet" -45 && fail "1500 Hz on the virtual microphone before any sound ($quiet dB)"
    focus_key_window
    type_keys on KP_1
    first="$(wait_heard 1440 1560 -30)" || fail "pad 1's sound is not heard on the virtual microphone ($first dB)"
    type_keys on KP_2
    second="$(wait_heard 2440 2560 -30)" || fail "pad 2's sound is not heard on the virtual microphone ($second dB)"
    ended="$(wait_gone 1440 1560 -45)" || fail "pad 1's sound goes on after pad 2's started ($ended dB)"
    gone="$(wait_gone 2440 2560 -45)" || fail "pad 2's sound goes on after its end ($gone dB)"
    # The demo's effect sweeps a filter over the voice: its band is waited for.
    voice_after="$(wait_heard 380 500 -40)" || fail "the voice went with the sounds ($voice_after dB)"
    echo "virtual microphone: voice $voice dB; pad 1 $first dB, after pad 2 $ended dB; pad 2 $second dB, after its end $gone dB"
    quit_program
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "ok: soundpad $scenario"
