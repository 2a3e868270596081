#!/usr/bin/env bash
# Builds the tree (scripts/build.sh) and its Debian package:
#   build/package/sonaro_<version>_amd64.deb
# Install it with `apt-get install ./build/package/sonaro_<version>_amd64.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
bash scripts/build.sh
rm -f build/package/sonaro_*.deb
(cd build && cpack -G DEB --config CPackConfig.cmake >package-cpack.log) ||
    { tail -n 30 build/package-cpack.log >&2; exit 1; }
ls build/package/sonaro_*_amd64.deb
