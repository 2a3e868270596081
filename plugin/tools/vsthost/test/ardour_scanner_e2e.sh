#!/usr/bin/env bash
# A VST 2 host that no one here wrote loads the plug-in headlessly: Ardour's
# VST 2 scanner (Debian package "ardour") instantiates it, reads its names,
# identifier, channel counts, parameters and programs, and writes its cache.
#   ardour_scanner_e2e.sh PLUGIN WORKDIR
set -eu
plugin=$1 work=$2
scanner=/usr/lib/ardour7/ardour-vst-scanner
if [ ! -x "$scanner" ]; then
    echo "ardour is not installed (scripts/deps.sh test installs it)" >&2
    exit 1
fi
rm -rf "$work" && mkdir -p "$work/plugins" "$work/cache"
cp "$plugin" "$work/plugins/"
out=$(XDG_CACHE_HOME="$work/cache" LD_LIBRARY_PATH=/usr/lib/ardour7 \
      timeout 60 "$scanner" -f -v "$work/plugins/$(basename "$plugin")" 2>&1)
echo "$out"
grep -q "Found Plugin: 'ptGR' GainTest" <<<"$out"
cache=$(find "$work/cache" -name '*.v2i' | head -1)
[ -n "$cache" ]
cat "$cache"
# The cache records what the scanner read from the running effect.
grep -q 'name="GainTest"' "$cache"
grep -q 'creator="Tessera Test"' "$cache"
grep -q 'n_inputs="2"' "$cache"
echo "1 passed, 0 failed"
