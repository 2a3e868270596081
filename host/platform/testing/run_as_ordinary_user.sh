#!/bin/sh
# Runs a test program as an ordinary user: itself when not root, else as "nobody"
# from a copy in a temporary folder that user can reach (the build folder may lie
# below a home folder only root enters).
#   run_as_ordinary_user.sh <program> [arguments...]
set -eu
[ "$(id -u)" = 0 ] || exec "$@"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
cp "$1" "$folder/program"
shift
runuser -u nobody -- "$folder/program" "$@"
