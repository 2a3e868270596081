#!/usr/bin/env bash
# The engine's added latency on a private sound server: clicks played into a stand-in
# microphone reach the virtual microphone through the engine (recorded by parecord),
# against the same server's own module-loopback from that microphone to a sink, in
# the same run, for buffer presets 1 and 3.
#
# Each path is measured against the clicks themselves: one two-channel recording per
# path holds the microphone's feed on the left and the path's output on the right,
# both brought to it by equal module-loopback streams, so their delay cancels out.
# Several runs per preset (the median counts): on a busy machine a run now and then
# lags by tens of milliseconds.
# The sound server is the one E2E_SOUND_SERVER names (scripts/e2e/workspace.sh); without
# it, the measurement runs on the minimal PulseAudio and then on PipeWire, each table
# headed by its server.
#   bench/engine/run_engine_latency.sh <snvad_srv> <sonaro_engine_run> [loopback ms, default 10] [runs, default 3]
set -euo pipefail
if [ -z "${E2E_SOUND_SERVER:-}" ]; then
    for server in minimal pipewire; do
        E2E_SOUND_SERVER=$server bash "$0" "$@"
        echo
    done
    exit 0
fi
snvad="$1"
runner="$2"
baseline_ms="${3:-10}"
runs="${4:-3}"
recorders=()
source "$(dirname "$0")/../../scripts/e2e/workspace.sh"
make_workspace
start_sound_server >/dev/null || { echo "the sound server ($E2E_SOUND_SERVER) did not start" >&2; exit 1; }
echo "== on the sound server \"$E2E_SOUND_SERVER\" ($(pactl info | sed -n 's/^Server Name: //p'))"
mkdir -p "$work/xdg" "$work/config" && chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" XDG_CONFIG_HOME="$work/config"

# The stand-in microphone: a source fed by a null sink that the clicks are played into.
add_null_sink bench_feed "Feed" >/dev/null
pactl load-module module-remap-source master=bench_feed.monitor source_name=bench_mic \
    "source_properties=device.description=Microphone" >/dev/null
add_null_sink bench_phones "Headphones" >/dev/null
add_null_sink bench_loop_out "Loopback" >/dev/null
pactl load-module module-loopback source=bench_mic sink=bench_loop_out latency_msec="$baseline_ms" >/dev/null

start_card_service "$snvad" snvad.log || { echo "snvad_srv did not start" >&2; exit 1; }

# measure_sink <name> <source>: a two-channel sink whose left channel gets the clicks'
# feed and whose right channel gets <source>, through equal loopbacks.
measure_sink() {
    add_null_sink "$1" "$1" >/dev/null
    for side in left right; do
        pactl load-module module-remap-sink sink_name="$1_$side" master="$1" channels=1 \
            master_channel_map=front-$side channel_map=mono >/dev/null
    done
    pactl load-module module-loopback source=bench_feed.monitor sink="$1_left" latency_msec=20 >/dev/null
    pactl load-module module-loopback source="$2" sink="$1_right" latency_msec=20 >/dev/null
}
measure_sink bench_meas_engine sonaro_vmic
measure_sink bench_meas_loop bench_loop_out.monitor
measure_sink bench_meas_phones bench_phones.monitor

# Ten clicks (2 ms bursts at 3 kHz), 400 ms apart.
sox -n -r 48000 -c 2 -b 16 "$work/click.wav" synth 0.002 sine 3000 pad 0 0.398 repeat 9 gain -3

delays() {
    python3 - "$1" <<'PY'
import statistics, struct, sys, wave
w = wave.open(sys.argv[1])
rate, frames = w.getframerate(), w.readframes(w.getnframes())
samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
left, right = samples[0::2], samples[1::2]
def onsets(x):
    peak = max((abs(v) for v in x), default=0) or 1
    found, quiet_until = [], 0
    for i, v in enumerate(x):
        if abs(v) > 0.3 * peak and i >= quiet_until:
            found.append(i)
            quiet_until = i + rate // 5
    return found
l, r = onsets(left), onsets(right)
d = []
for a in l:
    later = [b for b in r if 0 <= b - a < rate * 0.3]
    if later:
        d.append((later[0] - a) * 1000.0 / rate)
print("%.1f %d" % (statistics.median(d), len(d)) if d else "nan 0")
PY
}

# One engine start per run; each run measures both paths and the baseline.
for preset in 1 3; do
  for run in $(seq "$runs"); do
    log="$work/engine$preset.$run.log"
    "$runner" --source bench_mic --sink bench_phones --seconds 12 --preset "$preset" \
        --monitor 1 --stereo-mix 0 >"$log" 2>&1 &
    engine=$!
    pids+=($engine)
    for _ in $(seq 50); do grep -qs "engine device\|did not open" "$log" && break; sleep 0.1; done
    grep -q "link open" "$log" || { cat "$log" >&2; exit 1; }
    buffer=$(sed -n 's/.*Hz, \([0-9]*\) samples.*/\1/p' "$log")
    sleep 3 # the loopbacks settle on their latency
    for path in engine loop phones; do
        parecord --latency-msec=20 -d "bench_meas_$path.monitor" --rate=48000 --channels=2 --format=s16le \
            --file-format=wav "$work/$path.wav" &
        recorders+=($!)
    done
    sleep 0.5
    paplay -d bench_feed "$work/click.wav"
    sleep 0.8
    kill -INT "${recorders[@]}"; wait "${recorders[@]}" 2>/dev/null || true
    recorders=()
    kill $engine 2>/dev/null; wait $engine 2>/dev/null || true
    for path in engine loop phones; do
        read -r ms clicks < <(delays "$work/$path.wav")
        echo "$preset $buffer $run $path $ms $clicks" >>"$work/results"
    done
  done
done

python3 - "$work/results" "$baseline_ms" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
for preset in sorted({r[0] for r in rows}):
    mine = [r for r in rows if r[0] == preset]
    buffer = int(mine[0][1])
    def path(name):
        return [float(r[4]) for r in mine if r[3] == name and r[4] != "nan"]
    engine, loop, phones = path("engine"), path("loop"), path("phones")
    if not engine or not loop:
        print(f"preset {preset}: no clicks came through")
        continue
    e, l = statistics.median(engine), statistics.median(loop)
    buffer_ms = buffer / 48.0
    target = buffer_ms + 10
    added = e - l
    fmt = lambda v: " ".join(f"{x:.1f}" for x in v)
    print(f"preset {preset} ({buffer} samples, {buffer_ms:.1f} ms), median of {len(engine)} runs:")
    print(f"  engine to the virtual microphone (parecord) {e:.1f} ms  [{fmt(engine)}]")
    print(f"  module-loopback latency_msec={sys.argv[2]}        {l:.1f} ms  [{fmt(loop)}]")
    print(f"  engine to the headphones                    {statistics.median(phones) if phones else float('nan'):.1f} ms  [{fmt(phones)}]")
    print(f"  added {added:.1f} ms (ratio {e / l:.2f}); target one buffer + 10 ms = {target:.1f} ms: "
          f"{'met' if added <= target else 'NOT met'}")
    # The best run shows what the path itself costs; the median, what a busy
    # machine adds to it (a run the engine's thread was held up in lags throughout).
    runs = [float(r[4]) - float(q[4]) for r in mine for q in mine
            if r[2] == q[2] and r[3] == "engine" and q[3] == "loop" and "nan" not in (r[4], q[4])]
    if runs:
        print(f"  added in the best run {min(runs):.1f} ms: {'met' if min(runs) <= target else 'NOT met'}")
PY
