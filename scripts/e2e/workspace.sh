# Sourced by the end-to-end scripts and the demo: a private work folder, a private X
# server and a private copy of the demo program folder.

# make_workspace: a new temporary folder in $work and an empty pids array; at exit every
# pid in it is ended and reaped, a caller's cleanup_extra (if defined) runs, and the
# folder goes.
make_workspace() {
    work="$(mktemp -d)"
    pids=()
    trap _workspace_cleanup EXIT
}

_workspace_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if declare -F cleanup_extra >/dev/null; then cleanup_extra; fi
    rm -rf "$work"
}

# start_xvfb [screen, default 1280x1024x24]: starts Xvfb for the workspace.
# Xvfb picks a free display itself and tells its number through fd 3; -noreset keeps
# its keyboard state (Num Lock) while clients come and go. The server's pid joins pids
# and DISPLAY is exported. Returns 1 when the server did not start within 10 s.
start_xvfb() {
    local screen="${1:-1280x1024x24}"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
}

# copy_program <demo program folder>: copies it to $work/program and sets $program to
# its executable, with its own XDG_RUNTIME_DIR, HOME and config folder, so neither a
# running program nor the user's settings are touched. Returns 1 when the copy has no
# program.
copy_program() {
    mkdir -p "$work/run" "$work/home/.config"
    chmod 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
    cp -a "$1/." "$work/program/"
    program="$work/program/sonaro"
    [ -x "$program" ]
}
