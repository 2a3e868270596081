#!/usr/bin/env bash
# Smoke test of the private sound server that end-to-end tests use (E2E_SOUND_SERVER:
# minimal, stock or pipewire): a 1 kHz tone played into a null sink comes back from
# its monitor at the same pitch and level, and a stand-in microphone delivers its tone.
set -euo pipefail

source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL: $*" >&2
    for log in $(sound_server_logs); do tail -n 20 "$log" | sed "s|^|  $(basename "$log"): |" >&2; done
    exit 1
}

start_sound_server || fail "the sound server did not start"
add_null_sink e2e_out "Test headphones" >/dev/null || fail "no null sink"
pactl list short sinks | grep -q e2e_out || fail "the null sink is not listed"

# Record the monitor while a 2-second tone at -6 dBFS plays into the sink.
parecord --latency-msec=20 -d e2e_out.monitor --rate=48000 --channels=2 --format=s16le --file-format=wav \
    "$work/back.wav" &
recorder=$!
pids+=($recorder)
sleep 0.5
sox -n -r 48000 -c 2 -b 16 "$work/tone.wav" synth 2 sine 1000 gain -6
paplay -d e2e_out "$work/tone.wav" || fail "paplay failed"
sleep 0.3
kill -INT "$recorder"; wait "$recorder" 2>/dev/null || true

[ -s "$work/back.wav" ] || fail "nothing was recorded"
# Measured on the left channel alone (stat reads frames as one signal), without the
# silent start and end of the recording.
stats="$(sox "$work/back.wav" -n remix 1 silence 1 0.05 1% reverse silence 1 0.05 1% reverse stat 2>&1)"
freq="$(awk -F: '/Rough +frequency/ {gsub(/ /,"",$2); print $2}' <<<"$stats")"
peak="$(awk -F: '/Maximum amplitude/ {gsub(/ /,"",$2); print $2}' <<<"$stats")"
echo "recorded: rough frequency $freq Hz, peak $peak"
awk -v f="$freq" 'BEGIN { exit !(f > 950 && f < 1050) }' || fail "pitch $freq Hz, wanted 1000"
# -6 dBFS is a peak of 0.501.
awk -v p="$peak" 'BEGIN { exit !(p > 0.45 && p < 0.55) }' || fail "peak $peak, wanted 0.50"

# The stand-in microphone: a 440 Hz tone at -6 dBFS (a peak of 0.501), read from
# 0.5 s of recording however long that takes to come.
add_tone_source e2e_mic 440 >/dev/null || fail "no stand-in microphone"
parecord --latency-msec=20 -d e2e_mic --rate=48000 --channels=2 --format=s16le --file-format=wav \
    "$work/mic.wav" &
recorder=$!
pids+=($recorder)
for _ in $(seq 100); do [ "$(stat -c %s "$work/mic.wav" 2>/dev/null || echo 0)" -ge 96044 ] && break; sleep 0.1; done
kill -INT "$recorder"; wait "$recorder" 2>/dev/null || true
stats="$(sox "$work/mic.wav" -n remix 1 stat 2>&1)"
freq="$(awk -F: '/Rough +frequency/ {gsub(/ /,"",$2); print $2}' <<<"$stats")"
peak="$(awk -F: '/Maximum amplitude/ {gsub(/ /,"",$2); print $2}' <<<"$stats")"
echo "stand-in microphone: rough frequency $freq Hz, peak $peak"
awk -v f="$freq" 'BEGIN { exit !(f > 420 && f < 460) }' || fail "microphone pitch $freq Hz, wanted 440"
awk -v p="$peak" 'BEGIN { exit !(p > 0.45 && p < 0.55) }' || fail "microphone peak $peak, wanted 0.50"
echo "PASS"
