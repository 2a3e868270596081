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
title="Sonaro音效平台 V1.3"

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
    # 440 Hz tone, its output going to a null sink.
    if start_pulse; then
        add_tone_source demo_mic 440 >/dev/null && pactl set-default-source demo_mic
        add_null_sink demo_out >/dev/null && pactl set-default-sink demo_out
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
    import -window "$wid" "$screenshot"
    echo "window: $(xprop -id "$wid" WM_NAME | sed 's/^[^=]*= //'), $(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w " x " h}')"
    echo "screenshot: $screenshot"

    # The sound pad: the second button of the left strip (rows of 50 under the
    # portrait). Its demo keys on the numeric pad 1 to 3 are bound (pink).
    xdotool mousemove --window "$wid" 50 125 click 1
    sleep 1
    soundpad="$PWD/build/demo/screenshot-soundpad.png"
    import -window "$wid" "$soundpad"
    echo "sound pad: $soundpad"

    # The recording studio: the third button of the left strip; two seconds in slot 1
    # (its record button at the page's top left) show their waveform.
    xdotool mousemove --window "$wid" 50 175 click 1
    sleep 0.5
    xdotool mousemove --window "$wid" 120 20 click 1
    sleep 2
    xdotool mousemove --window "$wid" 120 20 click 1
    sleep 1
    studio="$PWD/build/demo/screenshot-studio.png"
    import -window "$wid" "$studio"
    echo "recording studio: $studio (take: build/demo/wav/rec1.flac)"

    # The same quit as the tray menu's "退出".
    kill -TERM "$app"
    wait "$app" || echo "the program ended with code $?" >&2
    unset 'pids[-1]' # the program has ended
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
plugin=build/plugin/resonaut/Resonaut.so
if [ -x "$host" ] && [ -f "$plugin" ]; then
    echo
    echo "== the Resonaut effect plug-in, loaded through its VST 2 entry ($plugin)"
    "$host" info "$plugin" | sed -n '1,16p'
    echo
    echo "== its factory programs"
    "$host" programs "$plugin" | grep '^program'
    echo
    echo "== two seconds of stereo noise through program 3, at 48 kHz in blocks of 512"
    "$host" render "$plugin" --program 3 --noise 2 --out build/demo/resonaut-noise.wav
    echo "   written to build/demo/resonaut-noise.wav"
fi
