# Sourced by the end-to-end scripts and the demo: starts a private X server.
#   start_xvfb <work folder> [screen, default 1280x1024x24]
# Xvfb picks a free display itself and tells its number through fd 3; -noreset keeps
# its keyboard state (Num Lock) while clients come and go. The server's pid joins the
# caller's pids array (for its cleanup) and DISPLAY is exported. Returns 1 when the
# server did not start within 10 s.
start_xvfb() {
    local work="$1" screen="${2:-1280x1024x24}"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
}
