#!/usr/bin/env bash
# A VST 2 host no one here wrote, Ardour's plug-in scanner (Debian's ardour),
# instantiates Resonaut.so headlessly, reads its identity, names and channel
# counts, and writes them into its cache.
#   ardour_scanner_resonaut_e2e.sh PLUGIN WORKDIR
set -eu
plugin=$1 work=$2
scanner=/usr/lib/ardour7/ardour-vst-scanner
if [ ! -x "$scanner" ]; then
    echo "ardour is not installed (scripts/deps.sh test installs it)" >&2
    exit 1
fi
rm -rf "$work" && mkdir -p "$work/plugins" "$work/cache" "$work/home"
cp "$plugin" "$work/plugins/"
out=$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/cache" \
      LD_LIBRARY_PATH=/usr/lib/ardour7 \
      timeout 60 "$scanner" -f -v "$work/plugins/$(basename "$plugin")" 2>&1)
echo "$out"
# The scanner prints the identifier with its bytes reversed.
grep -q "Found Plugin: 'nsRQ' Resonaut" <<<"$out"
cache=$(find "$work/cache" -name '*.v2i' | head -1)
[ -n "$cache" ]
cat "$cache"
grep -q 'id="1364357998"' "$cache"
grep -q 'name="Resonaut"' "$cache"
grep -q 'creator="Quillon"' "$cache"
grep -q 'n_inputs="2" n_outputs="2"' "$cache"
grep -q 'can_process_replace="1"' "$cache"
grep -q 'has_editor="1"' "$cache"
echo "1 passed, 0 failed"
