# Sourced by the build scripts: one compiler cache for every build folder and
# checkout of the project. Paths below the checkout's parent folder are hashed
# relative to it, so two checkouts (or worktrees) of the same tree share objects;
# JUCE's modules, the largest part of a host build, then compile once per
# configuration and machine.
export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# Debug information names the build folder; leaving that folder out of the hash is
# what lets another checkout's build hit these objects.
export CCACHE_NOHASHDIR=true
