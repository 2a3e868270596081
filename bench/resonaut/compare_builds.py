#!/usr/bin/env python3
"""Compares two builds of the effect's benchmark on a noisy machine.

    bench/resonaut/compare_builds.py NEW_BENCH OLD_BENCH [SWEEPS] [KIND]

Runs whole sweeps of every factory program (KIND: noise or silence), alternating the two
binaries SWEEPS times (default 4), and prints per program the median and best x real time of
each and the ratio of the bests. Machines shared with other work slow down for seconds at a
time; alternating whole sweeps and reading the best figures keeps such phases out of the
comparison, and the medians show how much they moved.
"""
import re
import statistics
import subprocess
import sys


def sweep(binary, kind):
    out = subprocess.run([binary, f"--benchmark_filter=/{kind}$", "--benchmark_min_time=0.4"],
                         capture_output=True, text=True, check=True).stdout
    pattern = r"Resonaut60s/(\d+ .*?)/" + kind + r"\s.*x_realtime=([0-9.]+)"
    return {m.group(1): float(m.group(2)) for m in re.finditer(pattern, out)}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    new, old = sys.argv[1], sys.argv[2]
    sweeps = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    kind = sys.argv[4] if len(sys.argv) > 4 else "noise"
    figures = {new: {}, old: {}}
    for _ in range(sweeps):
        for binary in (new, old):
            for program, value in sweep(binary, kind).items():
                figures[binary].setdefault(program, []).append(value)
    print(f"{'program':28s} {'new median':>10s} {'new best':>9s} {'old median':>10s} "
          f"{'old best':>9s} {'best ratio':>10s}")
    for program, values in figures[new].items():
        previous = figures[old].get(program, [float("nan")])
        print(f"{program:28s} {statistics.median(values):10.1f} {max(values):9.1f} "
              f"{statistics.median(previous):10.1f} {max(previous):9.1f} "
              f"{max(values) / max(previous):10.3f}")


if __name__ == "__main__":
    main()
