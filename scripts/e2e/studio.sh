#!/usr/bin/env bash
# End-to-end scenarios of the recording studio: the program runs on a private Xvfb
# from a private copy of the demo program folder, with a private sound server
# (E2E_SOUND_SERVER: minimal, stock or pipewire, see workspace.sh) whose
# default source is a 440 Hz tone (the microphone) and whose default sink is a null
# sink (the headphones); the studio reaches both through ALSA's default device.
#   scripts/e2e/studio.sh <scenario> <demo program folder> [screenshot.png]
# Scenarios:
#   record-play-save  record about two seconds in slot 2: wav/rec2.flac is 16-bit
#                     stereo FLAC of a 440 Hz tone and slots 1 and 3 keep their takes;
#                     play it into the null sink and hear the tone on its monitor; save a
#                     copy through the save dialog; a screenshot shows the waveform
#   second-take       slot 1 records three times, a different tone each time, with the
#                     take played back between the second and the third: the program
#                     keeps running, wav/rec1.flac holds the latest tone each time and
#                     no part file is left
#   no-input          without a sound server record shows "打开录音设备失败!" and no
#                     take is written
#   device-lost       the sound server goes away while slot 1 records: the studio says
#                     so and keeps what was recorded as a readable take
set -euo pipefail

scenario="$1"
demo="$2"
screenshot="${3:-}"

source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL (studio $scenario): $*" >&2
    [ -s "$work/program.log" ] && tail -n 20 "$work/program.log" | sed 's/^/  program: /' >&2
    [ -s "$work/pulse/pulse.log" ] && tail -n 10 "$work/pulse/pulse.log" | sed 's/^/  pulse: /' >&2
    exit 1
}

copy_program "$demo" || fail "no program at $program"
takes="$work/program/wav"
rm -rf "$takes"
mkdir -p "$takes"
start_xvfb || fail "Xvfb did not start"

# The page: the left strip's third button (rows of 50 under the portrait); the
# slots lie at y 0, 220 and 440 of the page, which starts at x 100; in each slot the
# record, play and save buttons are 40 x 40 at y 0, 50 and 100.
studio_button=(50 175)
button_in_slot() { # slot (1-3), button (0 record, 1 play, 2 save)
    echo $((100 + 20)) $((220 * ($1 - 1) + 50 * $2 + 20))
}

# open_studio: starts the program (workspace.sh's open_program sets wid) and shows
# the studio page.
open_studio() {
    open_program
    click "${studio_button[@]}"
    sleep 0.5
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# Waits up to 15 s for a visible window titled $1 and prints its id.
wait_window() {
    local w=""
    for _ in $(seq 150); do
        w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# Presses Return in a window (an alert box's default button).
press_return_in() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --window "$1" Return 2>/dev/null || xdotool key Return
}

quit_program() {
    kill -TERM "$program_pid"
    for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not quit"
    wait "$program_pid" || true
}

# The strongest frequency of a file's first channel, from sox's spectrum (stat -freq
# prints "frequency power" lines), and its rough level.
peak_frequency() {
    sox "$1" -n remix 1 trim 0.2 stat -freq 2>&1 |
        awk 'NF == 2 && $1 ~ /^[0-9.]+$/ && $2 ~ /^[0-9.e+-]+$/ { if ($2 > best) { best = $2; f = $1 } }
             END { printf "%.0f\n", f }'
}
peak_level() {
    sox "$1" -n remix 1 stat 2>&1 | awk -F: '/Maximum amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# Records for about $2 seconds from the moment the take starts: its part file
# "recN.flac.new" appears once the input device is open (finding and opening it takes
# a moment).
record_in_slot() { # slot, seconds
    read -r x y < <(button_in_slot "$1" 0)
    click "$x" "$y"
    for _ in $(seq 100); do [ -e "$takes/rec$1.flac.new" ] && break; sleep 0.05; done
    sleep "$2"
    click "$x" "$y"
}

# The microphone: a 440 Hz tone played with a short latency into a null sink whose
# monitor becomes the default source. PulseAudio's sine source (add_tone_source)
# delivers in blocks of about a third of a second, and with it JUCE 7.0.5's ALSA
# capture crashed in libasound when the device was closed, about one run in two; a
# microphone delivers period by period. Make the default sink first: setting it moves
# streams over, this one too.
add_tone_microphone() {
    add_null_sink e2e_mic "Test microphone" >/dev/null || return 1
    sing_into_microphone 440
    pactl set-default-source e2e_mic.monitor
}

# The microphone's tone becomes $1 Hz: the player of the previous tone goes.
tone_pid=""
sing_into_microphone() {
    [ -n "$tone_pid" ] && { kill "$tone_pid" 2>/dev/null || true; wait "$tone_pid" 2>/dev/null || true; }
    sox -n -r 48000 -c 2 -b 16 -t raw - synth 600 sine "$1" gain -6 2>/dev/null |
        pacat --latency-msec=20 -d e2e_mic --rate=48000 --channels=2 --format=s16le --raw &
    tone_pid=$!
    pids+=("$tone_pid")
}

# Records a take of about $2 s in slot $1 and waits until it has replaced the slot's
# take (its part file gone, the take changed); fails when the program ended.
record_take() { # slot, seconds
    local take="$takes/rec$1.flac" before=""
    [ -e "$take" ] && before="$(md5sum <"$take")"
    record_in_slot "$1" "$2"
    for _ in $(seq 100); do
        [ ! -e "$take.new" ] && [ -s "$take" ] && [ "$(md5sum <"$take")" != "$before" ] && break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after a take in slot $1"
    [ ! -e "$take.new" ] || fail "the part file rec$1.flac.new is left after the take"
    [ "$(md5sum <"$take")" != "$before" ] || fail "the take in slot $1 was not replaced"
}

# Fails unless file $1 peaks within 3 % of $2 Hz.
expect_tone() {
    local f
    f="$(peak_frequency "$1")"
    echo "$(basename "$1"): peak at $f Hz (wanted $2)"
    awk -v f="$f" -v w="$2" 'BEGIN { exit !(f > w * 0.97 && f < w * 1.03) }' ||
        fail "$(basename "$1") peaks at $f Hz, wanted $2"
}

case "$scenario" in
record-play-save)
    start_sound_server || fail "the sound server did not start"
    add_null_sink e2e_out "Test headphones" >/dev/null || fail "no null sink"
    pactl set-default-sink e2e_out
    add_tone_microphone || fail "no microphone"

    # Takes of an earlier run in slots 1 and 3.
    sox -n -r 44100 -c 2 -b 16 "$takes/rec1.flac" synth 1 sine 1000 gain -6
    sox -n -r 44100 -c 2 -b 16 "$takes/rec3.flac" synth 1 sine 2000 gain -6
    before="$(md5sum "$takes/rec1.flac" "$takes/rec3.flac")"

    open_studio
    record_in_slot 2 2
    for _ in $(seq 50); do [ -s "$takes/rec2.flac" ] && break; sleep 0.1; done
    [ -s "$takes/rec2.flac" ] || fail "no wav/rec2.flac after recording"
    [ "$(md5sum "$takes/rec1.flac" "$takes/rec3.flac")" = "$before" ] || fail "slot 1 or 3 changed"
    [ -z "$(ls "$takes" | grep -v '^rec[123]\.flac$' || true)" ] ||
        fail "more files in wav/: $(ls "$takes")"

    file "$takes/rec2.flac" | grep -q "FLAC audio" || fail "rec2.flac is not FLAC: $(file "$takes/rec2.flac")"
    bits="$(soxi -b "$takes/rec2.flac")"
    channels="$(soxi -c "$takes/rec2.flac")"
    seconds="$(soxi -D "$takes/rec2.flac")"
    freq="$(peak_frequency "$takes/rec2.flac")"
    level="$(peak_level "$takes/rec2.flac")"
    echo "rec2.flac: $bits bits, $channels channels, $seconds s, peak at $freq Hz, level $level"
    [ "$bits" = 16 ] || fail "rec2.flac has $bits bits, wanted 16"
    [ "$channels" = 2 ] || fail "rec2.flac has $channels channels, wanted 2"
    awk -v s="$seconds" 'BEGIN { exit !(s > 1.5 && s < 3.0) }' || fail "rec2.flac lasts $seconds s, wanted about 2"
    awk -v f="$freq" 'BEGIN { exit !(f > 430 && f < 450) }' || fail "rec2.flac peaks at $freq Hz, wanted 440"
    awk -v p="$level" 'BEGIN { exit !(p > 0.05) }' || fail "rec2.flac is silent (peak $level)"

    sleep 0.5
    if [ -n "$screenshot" ]; then
        mkdir -p "$(dirname "$screenshot")"
        import -window "$wid" "$screenshot"
        echo "screenshot: $screenshot"
    fi

    # Playback into the null sink, heard on its monitor. The take ends after about
    # two seconds and the output closes by itself.
    start_recorder e2e_out.monitor "$work/back.wav" || fail "no recorder on the null sink's monitor"
    recorder=$recorder_pid
    read -r x y < <(button_in_slot 2 1)
    click "$x" "$y"
    # Two seconds of take, and room for a start that a busy machine delays: the
    # silence around the tone is cut before it is measured.
    sleep 6
    kill -INT "$recorder"; wait "$recorder" 2>/dev/null || true
    [ -s "$work/back.wav" ] || fail "nothing was recorded from the null sink"
    sox "$work/back.wav" "$work/back-tone.wav" silence 1 0.05 1% reverse silence 1 0.05 1% reverse
    back_seconds="$(soxi -D "$work/back-tone.wav")"
    back_freq="$(peak_frequency "$work/back-tone.wav")"
    echo "played back: $back_seconds s, peak at $back_freq Hz"
    awk -v f="$back_freq" 'BEGIN { exit !(f > 430 && f < 450) }' || fail "playback peaks at $back_freq Hz"
    awk -v s="$back_seconds" 'BEGIN { exit !(s > 1.2 && s < 3.0) }' || fail "playback lasted $back_seconds s"

    # Save a copy through the native save dialog.
    target="$work/saved/my take.flac"
    mkdir -p "$work/saved"
    read -r x y < <(button_in_slot 2 2)
    click "$x" "$y"
    dialog="$(wait_window "选择保存到哪里")" || fail "no save dialog"
    sleep 2
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool type --delay 20 "$target"
    xdotool key Return
    box="$(wait_window "^提示$")" || fail "no box after saving"
    for _ in $(seq 50); do [ -s "$target" ] && break; sleep 0.1; done
    cmp -s "$target" "$takes/rec2.flac" || fail "the saved copy differs from rec2.flac"
    echo "saved: $target"
    press_return_in "$box"
    quit_program
    ;;
second-take)
    start_sound_server || fail "the sound server did not start"
    add_null_sink e2e_out "Test headphones" >/dev/null || fail "no null sink"
    pactl set-default-sink e2e_out
    add_tone_microphone || fail "no microphone"
    open_studio

    record_take 1 1.5
    expect_tone "$takes/rec1.flac" 440

    # Again at once, the first take still loaded in the transport.
    sing_into_microphone 880
    sleep 0.5
    record_take 1 1.5
    expect_tone "$takes/rec1.flac" 880

    # Played to its end (the output closes by itself), then recorded over.
    read -r x y < <(button_in_slot 1 1)
    click "$x" "$y"
    sleep 4
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while playing the take"
    sing_into_microphone 660
    sleep 0.5
    record_take 1 1.5
    expect_tone "$takes/rec1.flac" 660

    [ -z "$(ls "$takes" | grep -v '^rec1\.flac$' || true)" ] ||
        fail "more files in wav/: $(ls "$takes")"
    quit_program
    ;;
no-input)
    # A sound server that is not there.
    export PULSE_SERVER="unix:$work/no-such-server"
    open_studio
    record_in_slot 1 0.5
    wait_window "^提示$" >/dev/null || fail "no warning without an input device"
    [ -z "$(ls "$takes")" ] || fail "files written without a device: $(ls "$takes")"
    quit_program
    ;;
device-lost)
    start_sound_server || fail "the sound server did not start"
    add_tone_microphone || fail "no microphone"
    open_studio
    read -r x y < <(button_in_slot 1 0)
    click "$x" "$y"
    for _ in $(seq 100); do [ -e "$takes/rec1.flac.new" ] && break; sleep 0.05; done
    sleep 2
    # The sound server goes away under the running take.
    kill -KILL "$sound_server_pid"
    wait_window "^提示$" >/dev/null || fail "no message after the device went away"
    [ -s "$takes/rec1.flac" ] || fail "the take recorded before the loss was not kept"
    seconds="$(soxi -D "$takes/rec1.flac")"
    echo "kept take: $seconds s"
    awk -v s="$seconds" 'BEGIN { exit !(s > 1.0) }' || fail "the kept take lasts $seconds s"
    quit_program
    ;;
*)
    fail "unknown scenario"
    ;;
esac
echo "PASS"
