#!/usr/bin/env bash
# Makes the demo program folder's sound library: three categories of short MP3
# sounds synthesised with sox and encoded with lame, made one after the other so
# that their creation times give the listing order. Categories already present
# are left as they are (a user may have changed them).
#   scripts/make_demo_sounds.sh <sound folder>
set -euo pipefail
root="$1"
mkdir -p "$root"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# make <category> <name> <sox synth arguments...>
make() {
    local category="$1" name="$2"
    shift 2
    sox -q -n -r 44100 -c 2 "$tmp/sound.wav" "$@"
    lame --quiet -b 128 "$tmp/sound.wav" "$root/$category/$name.mp3"
}

category() {
    [ -d "$root/$1" ] && return 1
    mkdir "$root/$1"
}

if category "掌声"; then
    make "掌声" "鼓掌" synth 1.5 pinknoise tremolo 11 90 fade q 0.05 1.5 0.4 gain -6
    make "掌声" "热烈掌声" synth 2.5 pinknoise tremolo 17 80 fade q 0.2 2.5 0.8 gain -4
fi
if category "欢呼"; then
    make "欢呼" "欢呼" synth 2 sine 300-900 synth 2 brownnoise mix fade q 0.1 2 0.6 gain -8
    make "欢呼" "哇" synth 1 sine 500-250 fade q 0.05 1 0.3 gain -6
fi
if category "提示音"; then
    make "提示音" "叮" synth 0.8 sine 1318.5 fade q 0.005 0.8 0.7 gain -6
    make "提示音" "咚咚" synth 0.25 sine 220 fade q 0.005 0.25 0.2 repeat 2 gain -4
    make "提示音" "胜利" synth 0.3 sine 523.25 synth 0.3 sine mix 659.25 fade 0 0.3 0.1 \
        repeat 2 gain -6
fi
