# Sourced after workspace.sh by scripts that need the reference account and content
# service.

# start_service <sonaro-service> <content folder> [port, default any free one]:
# starts the service on 127.0.0.1 with a database in $work, sets service_address
# ("http://127.0.0.1:<port>") and adds its pid to pids. Returns 1 when it did not
# start serving within 10 s.
start_service() {
    "$1" --content "$2" --port "${3:-0}" --database "$work/service.db" \
        >"$work/service.out" 2>"$work/service.log" &
    pids+=($!)
    service_address=""
    for _ in $(seq 100); do
        service_address="$(sed -n 's/^listening on //p' "$work/service.out")"
        [ -n "$service_address" ] && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
