#!/usr/bin/env bash
# Opens Resonaut's editor in our X11 test host under a private Xvfb and works it with XTest:
# a drag on the cut-off pad, a typed value with a decimal comma, A/B compare, the support
# gesture with and without its preference, program changes (one and hundreds), closing and
# opening again, and a host window that vanishes under the open editor.
#   resonaut_editor_e2e.sh EDITOR_HOST PLUGIN PREFS_TOOL OUT_FOLDER
# Screenshots of two programs are left in OUT_FOLDER.
set -u
host=$1 plugin=$2 prefs=$3 out=$4
source "$(dirname "$0")/../../../scripts/e2e/workspace.sh"
make_workspace
start_xvfb 1024x768x24 || { echo "FAIL: no Xvfb"; exit 1; }
mkdir -p "$work/home/.config" "$out"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
failures=0 passed=0

check() { # check NAME PATTERN OUTPUT
    if grep -qE -- "$2" <<<"$3"; then passed=$((passed + 1)); else
        echo "FAIL $1: no line matches '$2'"; failures=$((failures + 1)); fi
}
check_not() { # check_not NAME PATTERN OUTPUT
    if grep -qE -- "$2" <<<"$3"; then echo "FAIL $1: a line matches '$2'"; failures=$((failures + 1))
    else passed=$((passed + 1)); fi
}
run_host() { # run_host SCRIPT: the host's output; a failing host counts
    local output rc
    output=$(timeout 120 "$host" "$plugin" "$1" 2>"$work/host.err"); rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "FAIL host exit $rc" >&2; cat "$work/host.err" >&2; failures=$((failures + 1))
    fi
    echo "$output"
}
param() { # param INDEX NTH OUTPUT: the normalised value of the NTH dump's line for INDEX
    grep -E "^param $1 " <<<"$3" | sed -n "$2p" | awk '{print $3}'
}

# Editor coordinates: cut-off pad 35,44 (133 x 103); In Level read-out 264,358; A 89,290;
# store 179,290; drive slider 552,44 (16 x 104).
cat >"$work/main.txt" <<SCRIPT
wait 800
screenshot $out/resonaut-editor-program0.png
drag 50 130 150 55 12
wait 300
dclick 282 363
wait 500
type 1,5
key Return
wait 400
click 199 293
click 109 293
dump
drag 560 60 560 120 6
wait 200
dump
click 109 293
wait 200
dump
keydown Control_L
keydown Shift_L
keydown Alt_L
click 8 8
wait 400
windows
keyup Alt_L
keyup Shift_L
keyup Control_L
program 5
wait 800
screenshot $out/resonaut-editor-program5.png
burst 300
wait 300
close
close
open
wait 300
close
open
wait 300
destroy-parent
wait 300
open
wait 300
windows
quit
SCRIPT
output=$(run_host "$work/main.txt")
check "editor opens in the host's window" '^opened$' "$output"
check "the pad drag moves the cut-off and tells the host" '^automate 11 ' "$output"
check "the pad drag moves the resonance and tells the host" '^automate 10 ' "$output"
check "the host is told when the drag begins and ends" '^edit 11 \+1$' "$output"
# "1,5" dB typed into the In Level read-out: (1.5 + 96) / 102 of its -96..6 dB range.
check "a typed 1,5 arrives as 1.5 dB" '^automate 0 0\.9558[89]' "$output"
stored=$(param 3 1 "$output") moved=$(param 3 2 "$output") recalled=$(param 3 3 "$output")
if [ -n "$stored" ] && [ "$stored" != "$moved" ] && [ "$stored" = "$recalled" ]; then
    passed=$((passed + 1))
else
    echo "FAIL A/B: drive stored $stored, moved $moved, recalled $recalled"; failures=$((failures + 1))
fi
check_not "no support menu without its preference" '^window popup menu$' "$output"
check "screenshot of program 0" "^screenshot .*program0.png$" "$output"
check "screenshot of program 5" "^screenshot .*program5.png$" "$output"
check "the editor opens again after closing" '^parent destroyed$' "$output"
check "the host ends cleanly" '^done$' "$output"
check_not "no editor window is left behind" '^window (popup menu|value entry)$' "$output"
if grep -q "X error" "$work/host.err"; then
    echo "FAIL: X errors reached the host"; cat "$work/host.err"; failures=$((failures + 1))
fi

# With the support menu switched on in the preferences the gesture opens it.
"$prefs" support-menu on >/dev/null || { echo "FAIL: resonaut-prefs"; failures=$((failures + 1)); }
cat >"$work/support.txt" <<SCRIPT
wait 600
keydown Control_L
keydown Shift_L
keydown Alt_L
click 8 8
keyup Alt_L
keyup Shift_L
keyup Control_L
wait 400
windows
key Escape
wait 400
quit
SCRIPT
output=$(run_host "$work/support.txt")
check "the support menu opens with its preference" '^window popup menu$' "$output"
check "the host ends cleanly after the support menu" '^done$' "$output"

echo "editor e2e: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
