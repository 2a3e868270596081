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

# start_pulse: starts a private PulseAudio for the workspace, with its own runtime
# folder, home and cookie under $work/pulse, no modules from the user's or the
# system's configuration beyond the native protocol, and no exit on idle. It joins pids
# (stopped by pid at exit). Shared-memory transport is off: with it the server here
# dropped most of a monitor recording's blocks. Record with a short latency
# (parecord --latency-msec=20): an idle null sink's monitor otherwise delivers in
# large late blocks. PULSE_SERVER, PULSE_RUNTIME_PATH and PULSE_COOKIE are
# exported so that pactl, paplay, parecord and libpulse clients of this shell reach it
# and no other. Returns 1 when the server did not answer within 10 s.
# Stand-in devices are then made with pactl (add_null_sink, add_tone_source).
start_pulse() {
    _pulse_folders
    cat >"$work/pulse/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/run/native
load-module module-always-sink
PA
    _run_pulse
}

# start_stock_pulse: a private PulseAudio as a desktop runs it: the distribution's
# /etc/pulse/default.pa with its policy modules (restore, idle suspend, roles,
# filters), without the modules that look for hardware, Bluetooth, X11, GSettings,
# JACK or a login session, its native protocol on the workspace's socket. Otherwise
# as start_pulse (same exports, joins pids). Returns 1 when it did not answer in 10 s.
start_stock_pulse() {
    _pulse_folders
    awk -v socket="$work/pulse/run/native" '
        /^load-module module-(udev-detect|detect|jackdbus-detect|bluetooth-|x11-|gsettings|console-kit|systemd-login|esound-protocol)/ { next }
        /^\.include/ { next }
        /^load-module module-native-protocol-unix/ {
            print "load-module module-native-protocol-unix auth-anonymous=1 socket=" socket; next }
        { print }' /etc/pulse/default.pa >"$work/pulse/default.pa"
    _run_pulse
}

_pulse_folders() {
    mkdir -p "$work/pulse/run" "$work/pulse/home" "$work/pulse/state"
    chmod 700 "$work/pulse/run"
}

# _run_pulse: PulseAudio on $work/pulse/default.pa, as start_pulse says.
_run_pulse() {
    local dir="$work/pulse"
    export PULSE_RUNTIME_PATH="$dir/run" PULSE_STATE_PATH="$dir/state"
    export PULSE_SERVER="unix:$dir/run/native" PULSE_COOKIE="$dir/cookie"
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" pulseaudio -n -F "$dir/default.pa" \
        --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no --disallow-exit=no \
        --log-target=file:"$dir/pulse.log" --system=no >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# start_pipewire: a private PipeWire desktop: a session bus of its own (WirePlumber
# ends at once without one), pipewire, wireplumber and pipewire-pulse, with their
# runtime, home, config, state and data folders under $work/pw. Every process joins
# pids (the bus by the pid it prints; it forks away). Exports PIPEWIRE_RUNTIME_DIR
# and DBUS_SESSION_BUS_ADDRESS (pw-* tools reach it) and PULSE_SERVER (pactl and
# libpulse clients do); ready when pactl says "on PipeWire" and the session manager
# has published a default sink. Returns 1 when that took over 10 s.
start_pipewire() {
    local dir="$work/pw" bus
    mkdir -p "$dir/run" "$dir/home" "$dir/config" "$dir/state" "$dir/data"
    chmod 700 "$dir/run"
    unset PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_COOKIE
    export PIPEWIRE_RUNTIME_DIR="$dir/run" PULSE_SERVER="unix:$dir/run/pulse/native"
    bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 \
        --address="unix:path=$dir/run/bus")" || return 1
    pids+=("$(sed -n 2p <<<"$bus")")
    export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
    local name
    for name in pipewire wireplumber pipewire-pulse; do
        HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" \
            XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" "$name" >"$dir/$name.log" 2>&1 &
        pids+=($!)
        if [ "$name" = pipewire ]; then
            for _ in $(seq 100); do [ -S "$dir/run/pipewire-0" ] && break; sleep 0.05; done
        fi
    done
    for _ in $(seq 200); do
        pactl info 2>/dev/null | grep -q "on PipeWire" &&
            pw-metadata -n default 2>/dev/null | grep -q "default.audio.sink" && return 0
        sleep 0.05
    done
    return 1
}

# start_sound_server: starts the server that E2E_SOUND_SERVER names: "minimal"
# (start_pulse, the default), "stock" (start_stock_pulse) or "pipewire"
# (start_pipewire); sets sound_server to that name and sound_server_pid to the pid
# of the process that answers libpulse clients (SIGSTOP on it stalls them).
start_sound_server() {
    sound_server="${E2E_SOUND_SERVER:-minimal}"
    local first=${#pids[@]}
    case "$sound_server" in
        minimal) start_pulse || return 1 ;;
        stock) start_stock_pulse || return 1 ;;
        pipewire) start_pipewire || return 1 ;;
        *) echo "E2E_SOUND_SERVER: unknown server $sound_server" >&2; return 1 ;;
    esac
    sound_server_pid="${pids[-1]}"
    sound_server_pids=("${pids[@]:first}")
    echo "sound server: $sound_server"
}

# stop_sound_server: ends every process of the started server (SIGTERM, by pid) and
# waits until they are gone, as a desktop's sound server stops.
stop_sound_server() {
    local pid
    for pid in "${sound_server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${sound_server_pids[@]}"; do
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        wait "$pid" 2>/dev/null || true
    done
    rm -f "$work/pw/run/bus"
}

# restart_sound_server: stop_sound_server, then the same server again with its devices
# gone, as a desktop's sound server restarts. Returns 1 when it did not come back.
restart_sound_server() {
    stop_sound_server
    start_sound_server
}

# endpoint_state <sink|source> <name>: "off" when the endpoint is muted, else "on", as
# its volume control shows (the server suspends idle endpoints by itself, so SUSPENDED
# says nothing about what a user switched).
endpoint_state() { pactl "get-$1-mute" "$2" | awk '{print ($2 == "yes" ? "off" : "on")}'; }

# desktop_state: what a user sees of the desktop: every sink and source on or off,
# the virtual card's own apart (the engine leaves them off), and the defaults.
desktop_state() {
    pactl list short sinks | awk '$2 !~ /^sonaro_/ {print $2}' | while read -r name; do
        echo "sink $name $(endpoint_state sink "$name")"
    done
    pactl list short sources | awk '$2 !~ /^sonaro_/ && $2 !~ /\.monitor$/ {print $2}' | while read -r name; do
        echo "source $name $(endpoint_state source "$name")"
    done
    echo "default sink $(pactl get-default-sink)"
    echo "default source $(pactl get-default-source)"
}

# e2e_fail <scenario> <message>: says why the scenario failed, with the last <lines>
# (default 8, from E2E_LOG_LINES) of each log in $work and of the sound server's
# logs, and exits 1.
e2e_fail() {
    local log
    echo "FAIL ($1): $2" >&2
    for log in "$work"/*.log $(sound_server_logs); do
        [ -e "$log" ] && tail -n "${E2E_LOG_LINES:-8}" "$log" | sed "s|^|  $(basename "$log"): |" >&2
    done
    exit 1
}

# band_level <file> <low Hz> <high Hz> [skip s, default 0.5] [length s]: RMS level in
# dBFS of a recording's left channel in that band (a steep band pass: a tone 60 Hz
# outside is 57 dB down), without its first <skip> seconds; empty when sox read nothing.
band_level() {
    sox "$1" -n trim "${4:-0.5}" ${5:+"$5"} remix 1 sinc -t 30 "$2-$3" stats 2>&1 |
        awk '/RMS lev dB/ {print $4}'
}

# level_above <level> <dB>: true when a band_level reading is a number above dB.
level_above() { awk -v l="$1" -v t="$2" 'BEGIN { exit !(l != "" && l != "-inf" && l > t) }'; }

# start_recorder <source> <file>: records the source into a 48 kHz stereo 16-bit WAV
# file in the background (pid in recorder_pid, joins pids) and returns once the server
# lists the recorder's stream. A busy server may refuse a new client ("Connection
# terminated"); such a recorder is started again, three tries in all. Returns 1 when
# none got its stream within 5 s.
start_recorder() {
    local try tick
    for try in 1 2 3; do
        parecord --latency-msec=20 -d "$1" --rate=48000 --channels=2 --format=s16le \
            --file-format=wav "$2" &
        recorder_pid=$!
        pids+=("$recorder_pid")
        for tick in $(seq 50); do
            kill -0 "$recorder_pid" 2>/dev/null || break
            pactl list source-outputs 2>/dev/null |
                grep -q "application.process.id = \"$recorder_pid\"" && return 0
            sleep 0.1
        done
        kill "$recorder_pid" 2>/dev/null
        wait "$recorder_pid" 2>/dev/null
    done
    return 1
}

# start_card_service <snvad_srv> <log name>: starts the virtual card's service, its
# output in $work/<log name>, and waits up to 10 s for its "ready"; sets
# card_service_pid and joins pids. Returns 1 when it did not get ready.
start_card_service() {
    "$1" >"$work/$2" 2>&1 &
    card_service_pid=$!
    pids+=("$card_service_pid")
    for _ in $(seq 100); do grep -q ready "$work/$2" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}

# sound_server_logs: the started server's log files, for a failing test to show.
sound_server_logs() {
    ls "$work"/pulse/pulse.log "$work"/pw/*.log 2>/dev/null || true
}

# add_null_sink <name> [description]: a sink that plays into nothing, whose monitor
# source can be recorded (a stand-in for headphones or a real card). Prints the
# module index.
add_null_sink() {
    pactl load-module module-null-sink sink_name="$1" \
        "sink_properties=\"device.description='${2:-$1}'\"" rate=48000 channels=2
}

# add_tone_source <name> <frequency> [description]: a capture source that delivers a
# sine of that frequency (a stand-in for a microphone). Sets tone_source_module to the
# module that made the source (unload-module removes the microphone) and prints it;
# call it without $(...), where its pids and variable would be lost, and where on
# PipeWire its feeding process would hold the substitution open.
# PipeWire's PulseAudio layer has no sine source: there it is a null sink marked
# "sonaro.endpoint=no" (no endpoint of its own) that pacat feeds with the tone, and a
# remap source over its monitor; pacat joins pids.
add_tone_source() {
    local sink="$1_tone"
    if [ "${sound_server:-minimal}" != pipewire ]; then
        tone_source_module="$(pactl load-module module-sine-source source_name="$1" frequency="$2" rate=48000 \
            ${3:+"source_properties=\"device.description='$3'\""})" || return 1
    else
        # Made again after unload-module of the source: its fed sink is still there.
        if ! pactl list short sinks | awk '{print $2}' | grep -qx "$sink"; then
            pactl load-module module-null-sink sink_name="$sink" rate=48000 channels=2 \
                "sink_properties=\"device.description='$1 tone' sonaro.endpoint=no\"" >/dev/null || return 1
            sox -n -r 48000 -c 2 -b 16 -t raw - synth 3600 sine "$2" gain -6 2>/dev/null |
                pacat -d "$sink" --latency-msec=20 --rate=48000 --channels=2 --format=s16le --raw \
                    >/dev/null 2>&1 &
            pids+=($!)
        fi
        tone_source_module="$(pactl load-module module-remap-source source_name="$1" master="$sink.monitor" \
            "source_properties=\"device.description='${3:-$1}'\"")" || return 1
    fi
    echo "$tone_source_module"
}

# start_program: starts $program (see copy_program) on the workspace's display, its
# output appended to $work/program.log; sets program_pid and joins pids.
start_program() {
    "$program" >>"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}

# main_window: prints the id of the started program's visible main window, waiting
# up to 30 s for it. Returns 1 when there is none or the program has ended.
main_window() {
    local w
    for _ in $(seq 300); do
        w="$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^Sonaro" 2>/dev/null | head -n1 || true)"
        [ -n "$w" ] && { echo "$w"; return 0; }
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# open_program: start_program, then waits for the main window and gives its first
# pages two seconds to settle; sets wid. Fails the test when no window comes.
open_program() {
    start_program
    wid="$(main_window)" || fail "no main window"
    sleep 2
    wid="$(main_window)" || fail "no main window"
}

# stop_program: ends the started program with SIGTERM and waits for it.
stop_program() {
    kill -TERM "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}
