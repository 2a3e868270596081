#!/usr/bin/env bash
# End-to-end scenarios of the host program, each on a private Xvfb display and a
# private copy of the demo program folder (own XDG_RUNTIME_DIR, HOME and config, so
# neither a running program nor the user's settings are touched).
#   scripts/e2e/host_app.sh <scenario> <demo program folder>
# Scenarios: second-start missing-config corrupt-config sigterm-quit sigint-quit
#            tray-menu-quit (a small XEmbed system tray, wmdocker, holds the tray icon)
set -euo pipefail

scenario="$1"
demo="$2"
title="Sonaro音效平台 V1.3"

source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL ($scenario): $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

copy_program "$demo" || fail "no program at $program"

start_xvfb || fail "Xvfb did not start"

# Prints the id of the process's visible main window, waiting up to 30 s. While the
# window is being built JUCE may replace it, so the same window must still be there a
# moment after it was found.
find_main_window() {
    xdotool search --all --onlyvisible --pid "$1" --name "^Sonaro" 2>/dev/null | head -n1 || true
}
wait_window() {
    local pid="$1" wid
    for _ in $(seq 150); do
        wid="$(find_main_window "$pid")"
        if [ -n "$wid" ]; then
            sleep 0.2
            if [ "$(find_main_window "$pid")" = "$wid" ] && xwininfo -id "$wid" >/dev/null 2>&1; then
                echo "$wid"
                return 0
            fi
        fi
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
    local name
    name="$(xprop -id "$1" WM_NAME)"
    grep -qF "= \"$title\"" <<<"$name" || fail "window title is not $title: $name"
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

# Prints "x y width height" of a window in root coordinates.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
                             /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Prints the first visible window of a process that is none of the given windows.
other_window() {
    local pid="$1" w
    shift
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        case " $* " in *" $w "*) continue ;; esac
        echo "$w"
        return 0
    done
    return 1
}

tray_menu_quit() {
    local tray pid wid icon menu x y w h
    wmdocker >"$work/tray.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        tray="$(xdotool search --name '^Docker$' 2>/dev/null | head -n1 || true)"
        [ -n "$tray" ] && break
        sleep 0.1
    done
    [ -n "$tray" ] || fail "the system tray did not start"
    # Without a window manager nobody maps the tray's own window.
    xdotool windowmap "$tray"

    start_program
    pid="$started"
    wid="$(wait_window "$pid")" || fail "no main window"
    icon=""
    for _ in $(seq 100); do
        icon="$(other_window "$pid" "$wid" || true)"
        [ -n "$icon" ] && break
        sleep 0.1
    done
    [ -n "$icon" ] || fail "no tray icon in the system tray"

    read -r x y w h < <(window_geometry "$icon")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
    menu=""
    for _ in $(seq 100); do
        menu="$(other_window "$pid" "$wid" "$icon" || true)"
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "no tray menu after a right click"
    # Two items of equal height: "显示主界面", then "退出" in the lower half.
    read -r x y w h < <(window_geometry "$menu")
    xdotool mousemove $((x + w / 2)) $((y + h * 3 / 4))
    sleep 0.3
    xdotool click 1
    wait_exit "$pid"
    [ "$rc" = 0 ] || fail "exit code $rc after the tray menu's quit, expected 0"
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
tray-menu-quit) tray_menu_quit ;;
*) fail "unknown scenario" ;;
esac
echo "PASS ($scenario)"
