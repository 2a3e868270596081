#!/usr/bin/env bash
# A VST 2 host no one here wrote renders audio through Resonaut.so: Ardour's Lua
# session runner (ardour7-lua, Debian's ardour) on its dummy audio backend feeds
# noise through the effect; the track's level must follow the effect's Out Level.
#   ardour_session_resonaut_e2e.sh PLUGIN WORKDIR
set -eu
plugin=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst-scanner
if [ ! -x "$scanner" ] || ! command -v ardour7-lua >/dev/null; then
    echo "ardour is not installed (scripts/deps.sh test installs it)" >&2
    exit 1
fi
rm -rf "$work" && mkdir -p "$work/plugins" "$work/cache" "$work/home"
cp "$plugin" "$work/plugins/"
# The scanner stamps its cache with the plug-in's time in whole seconds, and Ardour takes a
# cache older than the plug-in as stale: give the copy a whole-second time.
touch -d "@$(( $(date +%s) - 10 ))" "$work/plugins/$(basename "$plugin")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/cache"
# Ardour takes Linux VST 2 plug-ins it has scanned: scan first, into the same cache.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$work/plugins/$(basename "$plugin")"
out=$(LXVST_PATH="$work/plugins" RESONAUT_SESSION_DIR="$work/session" \
      timeout 120 ardour7-lua "$here/ardour_session_resonaut.lua" 2>&1)
echo "$out"
grep -q "^resonaut: loaded Resonaut, 21 parameters$" <<<"$out"
grep -q "^resonaut: parameter 1 Out Level: $" <<<"$out"
level() { sed -nE "s/^resonaut: level $1 (-?[0-9.]+|-inf)$/\1/p" <<<"$out"; }
zero=$(level "0 dB") up=$(level "\+6 dB") down=$(level "-96 dB")
echo "levels: 0 dB $zero, +6 dB $up, -96 dB $down"
# Audible, finite, about 6 dB louder at +6 dB (peaks of noise vary), and far down at -96 dB
# (the meter falls slowly).
awk -v z="$zero" -v u="$up" -v d="$down" 'BEGIN {
    ok = (z > -60 && z < 0) && (u - z > 3 && u - z < 10) && (d < z - 30)
    exit !ok }'
echo "1 passed, 0 failed"
