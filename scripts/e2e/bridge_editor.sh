#!/usr/bin/env bash
# A bridged plug-in's editor on a private Xvfb: the bridge tests' editor test, which
# is skipped without a display, run where there is one (it must not be skipped).
#   bridge_editor.sh <sonaro_rack_bridge_tests>
set -euo pipefail

tests="$1"
source "$(dirname "$0")/workspace.sh"
make_workspace

start_xvfb || { echo "FAIL (bridge editor): Xvfb did not start" >&2; exit 1; }
code=0
"$tests" --gtest_filter='BridgedPlugin.TheEditor*' >"$work/editor.log" 2>&1 || code=$?
if [ $code != 0 ] || grep -q "SKIPPED" "$work/editor.log" || ! grep -q "PASSED.*1 test" "$work/editor.log"; then
    echo "FAIL (bridge editor): exit $code" >&2
    grep -v "^Attempting\|^Creating\|^Initialising" "$work/editor.log" | tail -n 20 >&2
    exit 1
fi
echo "PASS"
