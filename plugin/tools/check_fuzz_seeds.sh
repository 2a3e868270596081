#!/usr/bin/env bash
# The committed seed corpus equals what the seed tool writes today.
#   check_fuzz_seeds.sh <resonaut-fuzz-seeds> <plugin source folder> <work folder>
set -euo pipefail
tool="$1" source="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
"$tool" "$work"
status=0
while IFS= read -r folder; do
    diff -r "$work/$folder" "$source/$folder" || status=1
done < <(cd "$work" && find . -type d -path '*/fuzz-seeds/*' -prune)
[ "$status" -eq 0 ] || echo "the seed corpus is out of date: run resonaut-fuzz-seeds plugin from the source root" >&2
exit $status
