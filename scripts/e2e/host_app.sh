#!/usr/bin/env bash
# End-to-end scenarios of the host program, each on a private Xvfb display and a
# private copy of the demo program folder (own XDG_RUNTIME_DIR, HOME and config, so
# neither a running program nor the user's settings are touched).
#   scripts/e2e/host_app.sh <scenario> <demo program folder>
# Scenarios: second-start missing-config corrupt-config sigterm-quit sigint-quit
set -euo pipefail

scenario="$1"
demo="$2"
title="Sonaro音效平台 V1.3"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

mkdir -p "$work/run" "$work/home/.config"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
cp -a "$demo/." "$work/program/"
program="$work/program/sonaro"
[ -x "$program" ] || fail "no program at $program"

# Xvfb picks a free display itself and tells its number through fd 3.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Prints the id of the first visible window of a process, waiting up to 30 s.
wait_window() {
    local pid="$1" wid
    for _ in $(seq 300); do
        wid="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)"
        if [ -n "$wid" ]; then echo "$wid"; return 0; fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for a process started by this shell to end; sets $rc to its exit
# code, or to "timeout".
wait_exit() {
    local pid="$1"
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        rc=timeout
        return 0
    fi
    rc=0
    wait "$pid" || rc=$?
}

# Starts the program in this shell (so that wait sees its exit code); sets $started.
start_program() {
    "$program" >>"$work/program.log" 2>&1 &
    started=$!
    pids+=("$started")
}

window_pixels() { xwd -silent -id "$1" | md5sum | cut -d' ' -f1; }

check_title() {
    xprop -id "$1" WM_NAME | grep -qF "= \"$title\"" || fail "window title is not $title"
}

# A start without a usable configuration must end with 0 and never show a window.
expect_silent_end() {
    local pid seen=0
    start_program
    pid="$started"
    for _ in $(seq 400); do
        kill -0 "$pid" 2>/dev/null || break
        if [ -n "$(xdotool search --pid "$pid" 2>/dev/null || true)" ]; then seen=1; fi
        sleep 0.05
    done
    wait_exit "$pid"
    [ "$rc" = 0 ] || fail "exit code $rc, expected 0"
    [ "$seen" = 0 ] || fail "a window appeared"
}

quit_by_signal() {
    local signal="$1" pid wid
    start_program
    pid="$started"
    wid="$(wait_window "$pid")" || fail "no main window"
    check_title "$wid"
    kill -s "$signal" "$pid"
    wait_exit "$pid"
    [ "$rc" = 0 ] || fail "exit code $rc after SIG$signal, expected 0 (a normal quit)"
}

case "$scenario" in
second-start)
    start_program
    first="$started"
    wid="$(wait_window "$first")" || fail "no main window"
    check_title "$wid"
    sleep 1
    before="$(window_pixels "$wid")"

    start_program
    second="$started"
    wait_exit "$second"
    [ "$rc" = 0 ] || fail "second start ended with $rc, expected 0"

    kill -0 "$first" 2>/dev/null || fail "the first program ended"
    xwininfo -id "$wid" | grep -q "Map State: IsViewable" || fail "the first window is not shown"
    count="$(xdotool search --onlyvisible --name "Sonaro" 2>/dev/null | wc -l)"
    [ "$count" = 1 ] || fail "$count visible program windows, expected 1"
    [ "$(window_pixels "$wid")" = "$before" ] || fail "the first window changed"

    kill -TERM "$first"
    wait_exit "$first"
    [ "$rc" = 0 ] || fail "first program ended with $rc after SIGTERM"
    ;;
missing-config)
    rm -f "$work/program/elf_cache.data"
    expect_silent_end
    ;;
corrupt-config)
    # Whole Blowfish blocks of noise: they decrypt, but not to a configuration.
    head -c 96 /dev/urandom >"$work/program/elf_cache.data"
    expect_silent_end
    : >"$work/program/elf_cache.data"
    expect_silent_end
    ;;
sigterm-quit) quit_by_signal TERM ;;
sigint-quit) quit_by_signal INT ;;
*) fail "unknown scenario" ;;
esac
echo "PASS ($scenario)"
