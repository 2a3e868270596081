#!/usr/bin/env bash
# Runs browser_pages_ready on a private Xvfb.
#   bench/browser/pages_ready.sh <browser_pages_ready> <cefclient> [runs]
set -euo pipefail
source "$(dirname "$0")/../../scripts/e2e/workspace.sh"
make_workspace
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
"$1" "$2" "${3:-5}"
