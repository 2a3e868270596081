#!/usr/bin/env bash
# Builds everything and shows what already runs: the effect plug-in's
# preference registry, on a demo store in build/demo/ (the user's own store
# is not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh demo
bash scripts/build.sh

prefs=build/plugin/tools/resonaut-prefs
export XDG_CONFIG_HOME="$PWD/build/demo/config"
rm -rf "$XDG_CONFIG_HOME"

echo "== Resonaut preferences on a first start (store: $($prefs where))"
$prefs show
echo
echo "== enabling the effect's support menu"
$prefs support-menu on
$prefs show
echo
echo "== the same tree as the binary chunk form"
$prefs export-binary build/demo/preferences.bin
od -A x -t x1z -v build/demo/preferences.bin
echo
echo "== the user's registry store, as a registry export"
cat "$($prefs where)"
