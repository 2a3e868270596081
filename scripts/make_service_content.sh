#!/usr/bin/env bash
# Fills the reference service's content folder for the demo from what the build made:
# each category of the demo's sound library becomes a sound pack (sound/<category>/
# <name>.mp3, offered as "<category>/<name>"), the demo's effect racks (effect/
# <category>/<name>.efx, when there are any) become effect racks, and the Resonaut
# plug-in is offered as the plug-in "Resonaut". Files already there are kept, so
# content added by hand stays.
#   scripts/make_service_content.sh <demo program folder> <content folder> [Resonaut.so]
set -euo pipefail
demo="$1"
content="$2"
plugin="${3:-}"
mkdir -p "$content/sound" "$content/effect" "$content/vst"
if [ -d "$demo/sound" ]; then
    cp -rn "$demo/sound/." "$content/sound/"
fi
if [ -d "$demo/effect" ]; then
    find "$demo/effect" -name '*.efx' -printf '%P\n' | while read -r rack; do
        mkdir -p "$content/effect/$(dirname "$rack")"
        cp -n "$demo/effect/$rack" "$content/effect/$rack"
    done
fi
if [ -n "$plugin" ] && [ -f "$plugin" ]; then
    cp "$plugin" "$content/vst/Resonaut.so"
fi
