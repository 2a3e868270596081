#!/usr/bin/env bash
# Installs the Debian packages a task needs, skipping what is already there.
#   scripts/deps.sh build|test|demo|package|windows [--list]
# With --list it prints the set's packages, one a line, and installs nothing.
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config ccache mold)
# The effect: SLEEF, vectorised elementary functions for its filters.
build_pkgs+=(libsleef-dev)
# The effect's editor: cairo drawing shown in an X11 window; XTest for its test host.
build_pkgs+=(libcairo2-dev libx11-dev libxtst-dev)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev fst-dev ardour)
# The effect's benchmark: mda RezFilter, loaded through lilv, as the yardstick of its cost.
test_pkgs+=(mda-lv2 liblilv-dev)
# zenity: the plug-in editor's message box and file dialogs at run time.
display_pkgs=(zenity xvfb xdotool x11-utils x11-apps imagemagick wmdocker)
# The host program: JUCE and what its modules compile against.
host_pkgs=(juce-modules-source libjack-jackd2-dev libflac-dev libvorbis-dev libogg-dev
           libcurl4-openssl-dev)
# The host program's Chinese text (a CJK font, read through FreeType) and, for its
# demo without a display and its end-to-end tests, a private X server and X tools.
host_pkgs+=(fonts-noto-cjk libfreetype-dev)
# The sound pad: its player, and the tools that make the demo's sounds at build time.
host_pkgs+=(mpg123 sox lame)
# The sound pad's global keyboard hook: X11 RECORD (libXtst, with the X11 headers).
host_pkgs+=(libxtst-dev libx11-dev)
# Cloud services: the credential cache's per-user protection (libsodium), and the
# reference account and content service (an HTTP server library and SQLite).
host_pkgs+=(libsodium-dev libcpp-httplib-dev libsqlite3-dev)
# The voice engine: the card lists (ALSA and the sound server), the virtual sound
# card's service snvad_srv and the engine's driver (libpulse).
host_pkgs+=(libasound2-dev libpulse-dev)
# The demo's recording studio and voice engine, and the end-to-end tests of audio: a
# private sound server and its command-line clients (pactl, pacat, parecord, paplay).
display_pkgs+=(pulseaudio pulseaudio-utils)
# ... and the servers desktops run, each started privately beside it: PipeWire with its
# session manager and its PulseAudio layer (they need a session bus: dbus).
test_pkgs+=(pipewire pipewire-bin pipewire-pulse wireplumber dbus)
# The effect rack: real third-party VST 2 plug-ins for its demo effects and tests.
host_pkgs+=(dpf-plugins-vst)

# The recording studio: its devices reach the sound server through ALSA's pulse
# plug-in; its save dialog is zenity's (JUCE's native dialog on Linux, above); its
# end-to-end test checks the take's type with file.
host_pkgs+=(libasound2-plugins)
test_pkgs+=(file)
# The embedded browser: WebKitGTK views in the browser helper (GTK 3, libsoup 3 and
# json-glib come with it); its end-to-end test serves a page of another origin with python3.
host_pkgs+=(libwebkit2gtk-4.1-dev libjson-glib-dev)
test_pkgs+=(python3)
# The Debian package: dpkg-shlibdeps finds its dependencies from the binaries; its
# desktop entry is checked with desktop-file-validate.
package_pkgs=(dpkg-dev desktop-file-utils)
test_pkgs+=("${package_pkgs[@]}")
# The effect as a Windows DLL: mingw-w64 cross compilers (the posix thread model has
# std::mutex), Wine to run its tests (wine32 needs the i386 architecture) and the
# GoogleTest sources, built for each Windows target.
windows_pkgs=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386 googletest)

case "${1:-build}" in
    build) wanted=("${build_pkgs[@]}" "${host_pkgs[@]}") ;;
    demo) wanted=("${build_pkgs[@]}" "${host_pkgs[@]}" "${display_pkgs[@]}") ;;
    package) wanted=("${build_pkgs[@]}" "${host_pkgs[@]}" "${package_pkgs[@]}") ;;
    test) wanted=("${build_pkgs[@]}" "${host_pkgs[@]}" "${test_pkgs[@]}" "${display_pkgs[@]}") ;;
    windows) wanted=("${build_pkgs[@]}" "${windows_pkgs[@]}") ;;
    *) echo "usage: $0 build|test|demo|package|windows [--list]" >&2; exit 2 ;;
esac

if [ "${2:-}" = --list ]; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo=sudo
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package: the architecture joins dpkg's list once.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
