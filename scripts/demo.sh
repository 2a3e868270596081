#!/usr/bin/env bash
# Builds everything and starts the host program from its demo program folder,
# build/demo/. With a display it opens there; without one it runs on a private Xvfb,
# saves screenshots of the main window, its sound pad and its recording studio (a take
# of a private sound server's tone) and prints their paths. Then it
# shows the effect plug-in's preference registry on a demo store in build/demo/ (the
# user's own store is not touched).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh demo
bash scripts/build.sh

program="$PWD/build/demo/sonaro"

# Sections that failed are named as they fail and again at the end; the demo then
# exits with 1.
failed_sections=()
section_failed() {
    echo "   FAILED ($1): $2" >&2
    failed_sections+=("$1")
}

# same_picture <png> <png>: true when the two are the same size and pixels.
same_picture() { compare -metric AE "$1" "$2" null: >/dev/null 2>&1; }

# shot_when_painted <section> <window id|root> <png> [previous png] [import options] [moving]:
# photographs the window once it has painted: two shots 0.3 s apart are the same
# picture (not asked of a window whose picture moves by itself, such as a plug-in's
# meters: "moving"), it is not a single colour (an unpainted window is black), and it
# differs from the previous page's picture when one is named (the click has changed
# the page). After 15 s the section fails and the last shot is kept.
shot_when_painted() {
    local section="$1" window="$2" png="$3" previous="${4:-}" options="${5:-}" moving="${6:-}"
    local a="$work/shot-a.png" b="$work/shot-b.png"
    rm -f "$a" "$b"
    for _ in $(seq 50); do
        sleep 0.3
        # shellcheck disable=SC2086 # options are words for import
        import -window "$window" $options "$b" 2>/dev/null || continue
        if [ -f "$a" ] && { [ -n "$moving" ] || same_picture "$a" "$b"; } &&
            [ "$(identify -format %k "$b")" -gt 1 ] &&
            { [ -z "$previous" ] || ! same_picture "$b" "$previous"; }; then
            mv "$b" "$png"
            return 0
        fi
        mv "$b" "$a"
    done
    [ -f "$a" ] && mv "$a" "$png"
    section_failed "$section" "the picture did not settle on a new painted page ($png)"
    return 1
}

# check_no_box <section>: names every window of the program that is neither the main
# window nor a plug-in's (a message box such as "提示"), photographs it, closes it
# with Return and fails the section.
boxes_seen=0
check_no_box() {
    local w name
    sleep 0.3
    for w in $(xdotool search --all --onlyvisible --pid "$app" --name . 2>/dev/null || true); do
        name="$(xdotool getwindowname "$w" 2>/dev/null || true)"
        case "$name" in "" | Sonaro* | *Resonaut*) continue ;; esac
        boxes_seen=$((boxes_seen + 1))
        import -window "$w" "$PWD/build/demo/screenshot-box-$boxes_seen.png" 2>/dev/null || true
        section_failed "$1" "a message box \"$name\" appeared (build/demo/screenshot-box-$boxes_seen.png)"
        xdotool key --window "$w" Return 2>/dev/null || true
    done
}
title="Sonaro音效平台 V1.3"

# The account and content service: the reference service (companion/service) on
# 127.0.0.1 at the port the demo's elf_cache.data names, with its accounts in
# build/demo-service/service.db and its catalogue in build/demo-service/content (the
# demo's sounds, effect racks and the Resonaut plug-in). The demo account
# demo@sonaro.local / demo1234 is logged in automatically (build/demo/sound_cache.data).
service_pid=""
service_bin=build/companion/service/sonaro-service
if [ -x "$service_bin" ]; then
    port="$(sed -n 's/^SONARO_DEMO_SERVICE_PORT:STRING=//p' build/CMakeCache.txt)"
    mkdir -p build/demo-service
    bash scripts/make_service_content.sh build/demo build/demo-service/content \
        build/plugin/resonaut/Resonaut.so
    "$service_bin" --content build/demo-service/content --database build/demo-service/service.db \
        --port "${port:-8090}" >build/demo-service/service.out 2>build/demo-service/service.log &
    service_pid=$!
    # Stopped at exit (also by the private workspace's cleanup, which replaces this trap).
    cleanup_extra() { kill "$service_pid" 2>/dev/null || true; }
    trap cleanup_extra EXIT
    for _ in $(seq 50); do grep -q "^listening on" build/demo-service/service.out && break; sleep 0.1; done
    echo "== reference service: $(cat build/demo-service/service.out) (log: build/demo-service/service.log)"
    [ -f build/demo/sound_cache.data ] ||
        build/host/cloud/tools/sonaro_credentials write build/demo/sound_cache.data \
            demo@sonaro.local demo1234 1 || true
fi

if [ -n "${DISPLAY:-}" ]; then
    echo "== $title: $program"
    echo "   (closing the window keeps it in the tray; quit from the tray menu or with Ctrl+C)"
    "$program" || true
else
    source scripts/e2e/workspace.sh
    make_workspace
    start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
    echo "== no display: $title runs on a private Xvfb ($DISPLAY)"

    # The recording studio records the default input: here a private sound server's
    # 440 Hz tone played with a short latency into a null sink whose monitor is the
    # default source (as in scripts/e2e/studio.sh); its output goes to another null sink.
    if ! start_pulse; then
        section_failed "recording studio" "the private sound server did not start (pulseaudio)"
    else
        add_null_sink demo_out >/dev/null && pactl set-default-sink demo_out
        if add_null_sink demo_mic >/dev/null; then
            sox -n -r 48000 -c 2 -b 16 -t raw - synth 600 sine 440 gain -6 2>/dev/null |
                pacat --latency-msec=20 -d demo_mic --rate=48000 --channels=2 --format=s16le --raw &
            pids+=($!)
            pactl set-default-source demo_mic.monitor
        fi
    fi

    "$program" &
    app=$!
    pids+=("$app")
    wid=""
    for _ in $(seq 300); do
        wid="$(xdotool search --all --onlyvisible --pid "$app" --name "^Sonaro" 2>/dev/null | head -n1 || true)"
        [ -n "$wid" ] && break
        kill -0 "$app" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no main window after 30 s" >&2; exit 1; }
    # JUCE may replace the window while building it: take the one that is there now.
    sleep 2
    wid="$(xdotool search --all --onlyvisible --pid "$app" --name "^Sonaro" 2>/dev/null | head -n1)"
    screenshot="$PWD/build/demo/screenshot.png"
    shot_when_painted main "$wid" "$screenshot" || true
    echo "window: $(xprop -id "$wid" WM_NAME | sed 's/^[^=]*= //'), $(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w " x " h}')"
    echo "screenshot: $screenshot"
    check_no_box "main window"

    # The sound pad: the second button of the left strip (rows of 50 under the
    # portrait). Its demo keys on the numeric pad 1 to 3 are bound (pink).
    xdotool mousemove --window "$wid" 50 125 click 1
    soundpad="$PWD/build/demo/screenshot-soundpad.png"
    shot_when_painted "sound pad" "$wid" "$soundpad" "$screenshot" && echo "sound pad: $soundpad"
    check_no_box "sound pad"

    # The account menu of the portrait (logged in by the demo account's cache).
    if [ -n "$service_pid" ]; then
        xdotool mousemove --window "$wid" 75 25 click 1
        account="$PWD/build/demo/screenshot-account-menu.png"
        shot_when_painted "account menu" root "$account" "$soundpad" "-crop 420x320+0+0" &&
            echo "account menu: $account"
        xdotool key Escape
        check_no_box "account menu"
    fi

    # The embedded browser: the shop page of the sound pad's "在线音效" tab and the
    # forum page "教程" with its four buttons, both pages of the service.
    last_page="$soundpad"
    if [ -n "$service_pid" ]; then
        xdotool mousemove --window "$wid" 250 20 click 1
        online="$PWD/build/demo/screenshot-online-sounds.png"
        shot_when_painted "online sound shop" "$wid" "$online" "$soundpad" &&
            echo "online sound shop (embedded browser): $online"
        check_no_box "online sound shop"
        xdotool mousemove --window "$wid" 50 225 click 1
        forum="$PWD/build/demo/screenshot-forum.png"
        shot_when_painted "forum page" "$wid" "$forum" "$online" && echo "forum page: $forum"
        check_no_box "forum page"
        last_page="$forum"
    fi

    # The recording studio: the third button of the left strip; two seconds in slot 1
    # (its record button at the page's top left) show their waveform.
    take="$PWD/build/demo/wav/rec1.flac"
    rm -f "$take"
    xdotool mousemove --window "$wid" 50 175 click 1
    studio_page="$work/studio-page.png"
    shot_when_painted "recording studio" "$wid" "$studio_page" "$last_page" >/dev/null || true
    xdotool mousemove --window "$wid" 120 20 click 1
    sleep 2
    xdotool mousemove --window "$wid" 120 20 click 1
    for _ in $(seq 50); do [ -s "$take" ] && break; sleep 0.1; done
    studio="$PWD/build/demo/screenshot-studio.png"
    shot_when_painted "recording studio" "$wid" "$studio" "$studio_page" || true
    check_no_box "recording studio"
    if [ -s "$take" ]; then
        echo "recording studio: $studio (take: build/demo/wav/rec1.flac, $(stat -c %s "$take") bytes)"
    else
        section_failed "recording studio" "no take was written (build/demo/wav/rec1.flac)"
    fi

    # The effect rack (the first page, shown at start): its effects, plug-ins and the
    # graph of effect/default.efx; a double click on Resonaut's box opens its editor.
    xdotool mousemove --window "$wid" 50 75 click 1
    rack="$PWD/build/demo/screenshot-rack.png"
    shot_when_painted "effect rack" "$wid" "$rack" "$studio" && echo "effect rack: $rack"
    check_no_box "effect rack"
    xdotool mousemove --window "$wid" 650 445 click --repeat 2 --delay 80 1
    pw=""
    for _ in $(seq 50); do
        pw="$(xdotool search --all --onlyvisible --pid "$app" --name "Resonaut" 2>/dev/null | head -n1 || true)"
        [ -n "$pw" ] && break
        sleep 0.1
    done
    if [ -n "$pw" ]; then
        shot_when_painted "Resonaut's window" "$pw" "$PWD/build/demo/screenshot-resonaut.png" "" "" moving &&
            echo "Resonaut's window in the rack: $PWD/build/demo/screenshot-resonaut.png"
    else
        section_failed "Resonaut's window" "a double click on Resonaut's box opened no window"
    fi
    check_no_box "Resonaut's window"

    # The same quit as the tray menu's "退出".
    kill -TERM "$app"
    wait "$app" || echo "the program ended with code $?" >&2
    unset 'pids[-1]' # the program has ended
fi

# The download box with real downloads from the service: a sound pack and an item
# the service does not have, into the first sound category of the demo.
shot=build/host/app/sonaro_download_box_shot
if [ -n "$service_pid" ] && [ -x "$shot" ]; then
    category="$(ls build/demo/sound | head -n1 || true)"
    first="$(cd build/demo-service/content/sound && find . -name '*.mp3' -printf '%P\n' | sort | head -n1 || true)"
    echo
    echo "== download box: \"${first%.mp3}\" and \"missing/item\" into \"$category\""
    "$shot" build/demo "http://127.0.0.1:${port:-8090}" "$category" build/demo/screenshot-download-box.png \
        "1:${first%.mp3}" "1:missing/item" &&
        echo "download box: $PWD/build/demo/screenshot-download-box.png" ||
        section_failed "download box" "its screenshot program failed"
    echo "record: build/demo/setting/down-record.xml"
fi

prefs=build/plugin/tools/resonaut-prefs
if [ -x "$prefs" ]; then
    export XDG_CONFIG_HOME="$PWD/build/demo/config"
    rm -rf "$XDG_CONFIG_HOME"
    echo
    echo "== Resonaut preferences on a first start (store: $($prefs where))"
    $prefs show
    echo
    echo "== enabling the effect's support menu"
    $prefs support-menu on
    $prefs show
    echo
    echo "== the same tree as the binary chunk form"
    $prefs export-binary build/demo/preferences.bin
    od -A x -t x1z -v build/demo/preferences.bin
    echo
    echo "== the user's registry store, as a registry export"
    cat "$($prefs where)"
fi

host=build/plugin/tools/vsthost/resonaut-host
# The file users install (optimised, stripped); the developers' file when there is none.
plugin=build/plugin/resonaut/release/Resonaut.so
[ -f "$plugin" ] || plugin=build/plugin/resonaut/Resonaut.so
if [ -x "$host" ] && [ -f "$plugin" ]; then
    echo
    echo "== the Resonaut effect plug-in, loaded through its VST 2 entry ($plugin, $(stat -c %s "$plugin") bytes)"
    "$host" info "$plugin" | sed -n '1,16p'
    echo
    echo "== its factory programs"
    "$host" programs "$plugin" | grep '^program'
    echo
    echo "== two seconds of stereo noise through program 3, at 48 kHz in blocks of 512"
    "$host" render "$plugin" --program 3 --noise 2 --out build/demo/resonaut-noise.wav
    echo "   written to build/demo/resonaut-noise.wav"
fi

editor_host=build/plugin/tools/vsthost/resonaut-editor-host
if [ -x "$editor_host" ] && [ -f "$plugin" ] && [ -n "${DISPLAY:-}" ]; then
    echo
    echo "== the Resonaut editor in our small X11 test host"
    linger=0
    if [ -z "${work:-}" ]; then # a real display: leave it open for a while
        linger=30000
        echo "   open for 30 s: drag the pads and sliders, double-click a read-out to type a value"
    fi
    mkdir -p build/demo
    editor_script="$(mktemp)"
    cat >"$editor_script" <<SCRIPT
wait 1000
screenshot $PWD/build/demo/resonaut-editor.png
program 5
wait 800
screenshot $PWD/build/demo/resonaut-editor-program5.png
wait $linger
quit
SCRIPT
    "$editor_host" "$plugin" "$editor_script" | grep '^screenshot' | sed 's/^/   /'
    rm -f "$editor_script"
fi

# The voice engine's audio path, on a private sound server of its own (the user's
# sound server is not touched): the end-to-end test's scene, with its levels.
snvad=build/companion/snvad/snvad_srv
engine=build/host/engine/sonaro_engine_run
if [ -x "$snvad" ] && [ -x "$engine" ]; then
    echo
    echo "== the voice engine: a 440 Hz tone as the microphone, through the engine device \"SAO\""
    echo "   (the driver DOZERU, build/demo/rirUdizo.so, on the cards its configuration marks)"
    echo "   and the demo's effect (Resonaut) to snvad_srv's virtual microphone; music (1 kHz)"
    echo "   played into \"Sonaro虚拟设备\" and listen-only audio (2 kHz) into \"只听不混音设备\","
    echo "   stereo mix off then on; levels in dBFS as parecord records them"
    bash scripts/e2e/engine.sh "$snvad" "$engine" "$PWD/build/demo/effect/default.efx" ||
        section_failed "voice engine" "its scene stopped early: its message is above"
fi

# Plug-ins that fail while the engine runs (small test plug-ins, built with the tests):
# each runs in a bridge process of its own, so a crash or a hang costs only that
# plug-in; the engine keeps the voice flowing and names it once.
bridge=build/demo/sonaro-plugin-bridge
faulty=build/host/rack/testing/bridge
if [ -x "$snvad" ] && [ -x "$engine" ] && [ -x "$bridge" ] && [ -f "$faulty/ProcessCrash.so" ]; then
    echo
    echo "== faulty plug-ins: one that crashes, one that hangs and one that puts out NaN,"
    echo "   each through the plug-in bridge while the engine runs"
    bash scripts/e2e/engine_bridge.sh "$PWD/$snvad" "$PWD/$engine" "$PWD/$bridge" "$PWD/$faulty" ||
        section_failed "faulty plug-ins" "the scene stopped early: its message is above"
fi

# The engine switch in the program itself, on a private sound server and Xvfb of its
# own: switched on (the virtual card becomes the default, the other cards go off, the
# level meter moves), the settings tab, switched off (the desktop as it was), the two
# warnings, and the emergency restore after the program is killed while running.
if [ -x "$snvad" ] && [ -f build/demo/rirUdizo.so ]; then
    echo
    echo "== the engine page: the switch on and off in the program, with its screenshots"
    bash scripts/e2e/engine_page.sh "$PWD/build/demo" "$snvad" "$PWD/build/demo/engine-page" ||
        section_failed "engine page" "the scene stopped early: its message is above"
fi

# The engine's switching of the system's endpoints, on a private sound server of its
# own (the user's sound server is not touched): null sinks and tone sources stand in
# for real cards; the listings before, while the engine runs and after, then the
# emergency restore after a killed engine and its two failure messages.
endpoints=build/host/engine/sonaro_endpoints
if [ -x "$endpoints" ]; then
    echo
    echo "== system endpoints: the engine makes \"Sonaro虚拟设备\" the default and switches the"
    echo "   other endpoints off (suspended), \"只听不混音设备\" aside, and gives them back;"
    echo "   \"恢复系统音频设置\" after a crash (setting/restore-devices.xml)"
    bash scripts/e2e/endpoints.sh "$endpoints" ||
        section_failed "system endpoints" "the scene stopped early: its message is above"
fi

echo
if [ ${#failed_sections[@]} -gt 0 ]; then
    echo "== the demo ended with failed sections: $(printf '%s\n' "${failed_sections[@]}" | awk '!seen[$0]++' | paste -sd ';' | sed 's/;/; /g')" >&2
    exit 1
fi
echo "== every section of the demo ran"
