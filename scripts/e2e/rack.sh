#!/usr/bin/env bash
# End-to-end scenarios of the effect rack on the built program: it runs on a private
# Xvfb display from a private copy of the demo program folder, whose "vst" also holds
# a plug-in that crashes when it is loaded. Screenshots go to <shots folder>.
#   scripts/e2e/rack.sh <scenario> <demo program folder> <crashing plug-in> <shots folder>
# Scenarios:
#   scan-and-page   the start-up scan lists the demo's plug-ins, blacklists the
#                   crashing one at once, the program keeps running; the rack page
#                   shows the library and the plug-ins (screenshot)
#   choose-effect   clicking a category and an effect loads it: set.ini records
#                   the choice (screenshot of the page with "当前效果:…")
#   plugin-window   a double click on Resonaut's box opens its own editor window
#                   (screenshot)
#   build-save-reload  a new effect built with the mouse (drop, connect), saved with
#                   the save dialog and chosen again gives the same graph (screenshots)
set -euo pipefail

scenario="$1"
demo="$2"
crashing="$3"
shots="$4"

source "$(dirname "$0")/workspace.sh"
make_workspace

fail() {
    echo "FAIL (rack $scenario): $*" >&2
    [ -s "$work/program.log" ] && sed "s/^/  program.log: /" "$work/program.log" | tail -n 30 >&2
    exit 1
}

copy_program "$demo" || fail "no program at $program"
[ -s "$work/program/effect/default.efx" ] || fail "the demo folder has no default effect"
[ -s "$work/program/vst/Resonaut.so" ] || fail "the demo folder has no Resonaut.so"
rm -f "$work/program/setting/set.ini" "$work/program/setting/plugin-list.xml" "$work/program/plugin_err.log"
cp "$crashing" "$work/program/vst/Crash.so"
mkdir -p "$shots"

start_xvfb || fail "Xvfb did not start"

start_program
wid="$(main_window)" || fail "no main window"

# The start-up scan (no plug-in list yet) ends by writing setting/plugin-list.xml.
list="$work/program/setting/plugin-list.xml"
for _ in $(seq 600); do [ -s "$list" ] && break; sleep 0.1; done
[ -s "$list" ] || fail "no plug-in list after 60 s"
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program died during the scan"
wid="$(main_window)" || fail "no main window after the scan"

shot() { import -window "$1" "$shots/$2"; echo "screenshot: $shots/$2"; }

# Places in the main window (850 x 800): the right panel from x = 100, its tabs 40
# high, then the engine page: the library from y = 90 of the page, 200 wide
# (categories 100, effects 100, rows of 22 under 20 of buttons); the rack page from
# x = 200 and y = 70 of the page: 150 of plug-in list, then the editor (400 x 690).
category_row() { echo 150 $((130 + 20 + 22 * $1 + 11)); }
effect_row() { echo 250 $((130 + 20 + 22 * $1 + 11)); }

case "$scenario" in
scan-and-page)
    for name in Resonaut MVerb PingPongPan; do
        grep -q "name=\"$name" "$list" || fail "$name is not in the plug-in list"
    done
    grep -q 'BLACKLISTED id="[^"]*Crash.so"' "$list" || fail "the crashing plug-in is not blacklisted"
    grep -q "Crash.so" "$work/program/plugin_err.log" 2>/dev/null &&
        fail "the crash guard still names the crashing plug-in"
    shot "$wid" rack-page.png
    ;;
choose-effect)
    xdotool mousemove --window "$wid" $(category_row 0) click 1
    sleep 0.5
    xdotool mousemove --window "$wid" $(effect_row 0) click 1
    ini="$work/program/setting/set.ini"
    for _ in $(seq 50); do grep -q "lasteffect=" "$ini" 2>/dev/null && break; sleep 0.1; done
    dir="$(sed -n 's/^lastdir=//p' "$ini" | tr -d '\r')"
    effect="$(sed -n 's/^lasteffect=//p' "$ini" | tr -d '\r')"
    [ -n "$dir" ] && [ -n "$effect" ] || fail "set.ini has no effect choice"
    [ -f "$work/program/effect/$dir/$effect.efx" ] || fail "the chosen effect $dir/$effect has no file"
    sleep 1
    kill -0 "$program_pid" 2>/dev/null || fail "the program died loading $dir/$effect"
    echo "chose $dir/$effect"
    shot "$wid" rack-chosen-effect.png
    ;;
plugin-window)
    # default.efx: Resonaut's box in the editor's middle.
    xdotool mousemove --window "$wid" 650 445 click --repeat 2 --delay 80 1
    pw=""
    for _ in $(seq 100); do
        pw="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "Resonaut" 2>/dev/null | head -n1 || true)"
        [ -n "$pw" ] && break
        sleep 0.1
    done
    [ -n "$pw" ] || fail "no Resonaut window after a double click on its box"
    # The editor is a child window of the plug-in window, drawn by Resonaut.
    xwininfo -children -id "$pw" | grep -q '"editor"' || fail "Resonaut's editor is not in its window"
    sleep 1
    shot "$pw" rack-plugin-window.png
    # A drawn panel has hundreds of colours; an undrawn window is one flat colour.
    colours="$(identify -format %k "$shots/rack-plugin-window.png")"
    [ "$colours" -gt 200 ] || fail "Resonaut's window shows $colours colours: its editor is not drawn"
    ;;
build-save-reload)
    # A new effect, Resonaut dragged from the plug-in list onto the editor,
    # wired between the graph's input and output, saved into the first
    # category with the save dialog; then another new effect, and choosing the
    # saved one in the library brings the same graph back.
    xdotool mousemove --window "$wid" 338 121 click 1 # 新建效果
    sleep 0.5
    drag() {
        xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
        sleep 0.15
        xdotool mousemove --window "$wid" $((($1 + $3) / 2)) $((($2 + $4) / 2))
        sleep 0.15
        xdotool mousemove --window "$wid" "$3" "$4"
        sleep 0.15
        xdotool mouseup 1
        sleep 0.3
    }
    # The list's third row (Resonaut) to the editor's middle; a new effect has
    # its input box at the top and its output box at the bottom, pins 50 apart.
    grep -q 'name="Resonaut"' "$list" || fail "Resonaut is not in the plug-in list"
    drag 330 287 650 445
    drag 625 166 625 423
    drag 675 166 675 423
    drag 625 467 625 723
    drag 675 467 675 723
    shot "$wid" rack-built-effect.png

    xdotool mousemove --window "$wid" 413 121 click 1 # 保存
    dialog=""
    for _ in $(seq 50); do
        dialog="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "保存音效" 2>/dev/null | head -n1 || true)"
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "no save dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool mousemove --window "$dialog" 180 54 click 1
    xdotool type --delay 20 "BuiltByMouse"
    xdotool mousemove --window "$dialog" 150 88 click 1
    # The dialog offers the library's first category, the one shown first.
    saved=""
    for _ in $(seq 50); do
        saved="$(find "$work/program/effect" -name BuiltByMouse.efx -size +0 | head -n1)"
        [ -n "$saved" ] && break
        sleep 0.1
    done
    [ -n "$saved" ] || fail "the effect was not saved"
    category="$(basename "$(dirname "$saved")")"
    text="$work/program/sonaro-efx-text"
    # The plug-in's description carries the time JUCE last read it: not part of the graph.
    graph_of() { "$text" "$1" | sed 's/ infoUpdateTime="[^"]*"//'; }
    graph_of "$saved" >"$work/built.xml" || fail "the saved effect does not read"
    grep -q 'name="Resonaut"' "$work/built.xml" || fail "the saved effect has no Resonaut"
    [ "$(grep -c '<CONNECTION ' "$work/built.xml")" -eq 4 ] || fail "the saved effect has not 4 connections"

    xdotool mousemove --window "$wid" 338 121 click 1 # 新建效果
    sleep 0.5
    # The library lists a category's effects oldest first: ours is the last row.
    row=$(($(ls "$work/program/effect/$category"/*.efx | wc -l) - 1))
    xdotool mousemove --window "$wid" $(category_row 0) click 1
    sleep 0.5
    xdotool mousemove --window "$wid" $(effect_row "$row") click 1
    ini="$work/program/setting/set.ini"
    for _ in $(seq 50); do grep -q "lasteffect=BuiltByMouse" "$ini" 2>/dev/null && break; sleep 0.1; done
    grep -q "lasteffect=BuiltByMouse" "$ini" || fail "choosing the saved effect did not load it"
    sleep 1
    # Saving the reloaded effect writes the same file without a dialog: the same graph.
    xdotool mousemove --window "$wid" 413 121 click 1
    sleep 1
    graph_of "$saved" >"$work/reloaded.xml" || fail "the saved effect does not read"
    diff "$work/built.xml" "$work/reloaded.xml" >&2 || fail "the reloaded graph differs from the built one"
    shot "$wid" rack-reloaded-effect.png
    ;;
*)
    fail "unknown scenario"
    ;;
esac

kill -TERM "$program_pid"
for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not quit on SIGTERM"
echo "PASS (rack $scenario)"
