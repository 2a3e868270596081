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
# Audible, finite, 6 dB louder at +6 dB, and far down at -96 dB (the meter's fall is slow).
awk -v z="$zero" -v u="$up" -v d="$down" 'BEGIN {
    ok = (z > -60 && z < 0) && (u - z > 4 && u - z < 8) && (d < z - 30)
    exit !ok }'
echo "1 passed, 0 failed"
