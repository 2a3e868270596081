#!/usr/bin/env bash
# Makes the installed defaults' effects and plug-in folder: the demo effects, written by
# sonaro_effects with the plug-ins at hand, and vst/ as links to the installed plug-ins.
#   make_defaults_effects.sh <defaults folder> <sonaro_effects> <Resonaut.so> <plug-in>...
# Resonaut is linked relative to the defaults (<prefix>/share/sonaro/vst ->
# <prefix>/lib/vst), Debian's plug-ins at /usr/lib/vst, where their package puts them.
set -euo pipefail
defaults="$1" effects_tool="$2" resonaut="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/vst" "$work/effect" "$defaults/vst" "$defaults/effect"
cp "$resonaut" "$work/vst/Resonaut.so"
ln -sfn "../../../lib/vst/Resonaut.so" "$defaults/vst/Resonaut.so"
for name in "$@"; do
    [ -f "/usr/lib/vst/$name" ] || continue
    cp "/usr/lib/vst/$name" "$work/vst/$name"
    ln -sfn "/usr/lib/vst/$name" "$defaults/vst/$name"
done
ASAN_OPTIONS=detect_leaks=0 "$effects_tool" "$work" >/dev/null
cp -r "$work/effect/." "$defaults/effect/"
