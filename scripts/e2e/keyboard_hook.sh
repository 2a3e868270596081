#!/usr/bin/env bash
# End-to-end test of the global keyboard hook on a private Xvfb display: keys typed
# through XTEST reach the focused window unchanged and the hook reports each press
# with its Windows key code and modifiers; the hook stops on SIGTERM.
#   scripts/e2e/keyboard_hook.sh <sonaro_xkey> <sonaro_keywindow> <sonaro_hook_probe>
set -euo pipefail

xkey="$1"
keywindow="$2"
probe="$3"

source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL (keyboard hook): $*" >&2
    for f in probe.out window.keys probe.err; do
        [ -s "$work/$f" ] && sed "s/^/  $f: /" "$work/$f" >&2
    done
    exit 1
}

start_xvfb 640x480x24 || fail "Xvfb did not start"

# Waits up to 10 s for a file to have at least n lines.
wait_lines() {
    local file="$1" n="$2"
    for _ in $(seq 100); do
        [ -f "$file" ] && [ "$(wc -l <"$file")" -ge "$n" ] && return 0
        sleep 0.1
    done
    return 1
}

"$keywindow" "$work/window.keys" 2>"$work/window.err" &
pids+=($!)
for _ in $(seq 100); do [ -f "$work/window.keys" ] && break; sleep 0.1; done
[ -f "$work/window.keys" ] || fail "the key window did not take the focus"

"$probe" >"$work/probe.out" 2>"$work/probe.err" &
probe_pid=$!
pids+=("$probe_pid")
wait_lines "$work/probe.out" 1 || fail "the probe did not start"
[ "$(head -n1 "$work/probe.out")" = ready ] || fail "the hook was not installed"

# Key code: virtual-key code << 16 | 1 Alt | 2 Ctrl | 4 Shift. Modifier keys are
# reported too, with the modifiers held before them.
expected=(
    0x00a20000 0x00410002                       # Ctrl+A
    0x00a00000 0x00410004                       # Shift+A
    0x00a40000 0x00410001                       # Alt+A
    0x00a20000 0x00a00002 0x00a40006 0x00740007 # Ctrl+Shift+Alt+F5
    0x00a00000 0x00ba0004                       # Shift+; (":")
    0x00610000 0x006e0000 0x006b0000            # pad 1, . and + with Num Lock on
    0x00230000 0x002e0000                       # the same 1 and . keys with Num Lock off
    0x001b0000 0x00200000 0x000d0000 0x00bf0000 # Escape, space, Return, /
)
# The keys the window must see, modifier keys left out.
expected_window=(a A a F5 colon KP_1 KP_Decimal KP_Add KP_End KP_Delete Escape space Return slash)

"$xkey" --ctrl a
"$xkey" --shift a
"$xkey" --alt a
"$xkey" --ctrl --shift --alt F5
"$xkey" --shift semicolon
# The pad's keys are named by keysyms found only on them (the keymap also has a
# KP_Decimal key of its own); Num Lock decides what they are.
"$xkey" --numlock on KP_1 KP_Delete KP_Add
"$xkey" --numlock off KP_1 KP_Delete
"$xkey" Escape space Return slash

wait_lines "$work/probe.out" $((1 + ${#expected[@]})) || fail "the hook reported too few keys"
mapfile -t got < <(tail -n +2 "$work/probe.out")
[ "${got[*]}" = "${expected[*]}" ] || fail "key codes: got ${got[*]}, expected ${expected[*]}"

# Every press reached the focused window as well (nothing is swallowed).
wait_lines "$work/window.keys" "${#expected[@]}" || fail "the window got too few keys"
[ "$(wc -l <"$work/window.keys")" = "${#expected[@]}" ] ||
    fail "the window got $(wc -l <"$work/window.keys") keys, expected ${#expected[@]}"
mapfile -t seen < <(grep -Ev '^(Control|Shift|Alt|Meta)_' "$work/window.keys")
[ "${seen[*]}" = "${expected_window[*]}" ] ||
    fail "window keys: got ${seen[*]}, expected ${expected_window[*]}"

# SIGTERM ends the hook through quit(): the probe says so and exits 0.
kill -TERM "$probe_pid"
for _ in $(seq 50); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$probe_pid" 2>/dev/null && fail "the probe did not stop on SIGTERM"
rc=0
wait "$probe_pid" || rc=$?
[ "$rc" = 0 ] || fail "the probe ended with $rc after SIGTERM"
[ "$(tail -n1 "$work/probe.out")" = stopped ] || fail "the hook did not stop through quit()"
echo "PASS (keyboard hook)"
