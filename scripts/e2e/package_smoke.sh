#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root (dpkg -x) and started there by an
# ordinary user this test creates (and removes): what the package holds and
# depends on, its desktop entry (desktop-file-validate), then the program from the
# launcher on a private Xvfb: its window opens, its data folder is the user's
# ~/.local/share/sonaro seeded from the installed defaults, numeric pad 1 plays the
# demo sound from there (a stand-in mpg123 records what it is asked to play), and
# nothing is written outside the user's folders.
#   package_smoke.sh <sonaro_*.deb> <sonaro_xkey>
set -euo pipefail

deb="$(realpath "$1")"
xkey="$(realpath "$2")"
source "$(dirname "$0")/workspace.sh"
make_workspace
user="sonaro-smoke-$$"
cleanup_extra() {
    if id "$user" >/dev/null 2>&1; then
        # Whatever of the program is left (all of it started here), by pid.
        for pid in $(ps -o pid= -u "$user" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
        userdel "$user" 2>/dev/null || true
    fi
}
fail() { e2e_fail "package" "$*"; }
[ "$(id -u)" = 0 ] || fail "needs root to create its user"

# What the package holds.
root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/lib/sonaro/sonaro usr/lib/sonaro/cefclient usr/lib/sonaro/sonaro-plugin-scan \
    usr/lib/sonaro/sonaro-plugin-bridge usr/lib/sonaro/rirUdizo.so usr/lib/sonaro/snvad_srv \
    usr/lib/sonaro/elf_cache.data usr/lib/sonaro/images/win-icon.png usr/lib/vst/Resonaut.so \
    usr/share/sonaro/setting/hotkey.xml usr/share/sonaro/effect/default.efx \
    usr/share/applications/sonaro.desktop usr/share/icons/hicolor/256x256/apps/sonaro.png \
    usr/lib/systemd/user/sonaro-snvad.service; do
    [ -e "$root/$file" ] || fail "the package has no /$file"
done
[ "$(readlink -f "$root/usr/bin/sonaro")" = "$root/usr/lib/sonaro/sonaro" ] ||
    fail "/usr/bin/sonaro does not lead to the program"
[ -n "$(find "$root/usr/share/sonaro/sound" -name '*.mp3')" ] || fail "no demo sounds in the defaults"
[ "$(readlink -f "$root/usr/share/sonaro/vst/Resonaut.so")" = "$root/usr/lib/vst/Resonaut.so" ] ||
    fail "the defaults' Resonaut is not the installed one"
if find "$root" -name 'sonaro-service*' | grep -q .; then fail "the reference service is in the package"; fi
grep -qx "ExecStart=/usr/lib/sonaro/snvad_srv" "$root/usr/lib/systemd/user/sonaro-snvad.service" ||
    fail "the user unit does not start /usr/lib/sonaro/snvad_srv"
desktop-file-validate "$root/usr/share/applications/sonaro.desktop" || fail "the desktop entry is not valid"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libc6 libjuce libwebkit2gtk-4.1-0 libpulse0 libsodium23 mpg123 fonts-noto-cjk; do
    [ "$needed" = libjuce ] && continue # JUCE is compiled in
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "package: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), $(du -sh "$deb" | cut -f1)"
echo "depends: $depends"

# The user, its home and runtime folder; the scratch root readable by all, owned by
# root, as an installed tree is.
useradd --no-create-home --home-dir "$work/home" --shell /bin/sh "$user"
chmod 755 "$work"
mkdir -p "$work/home" "$work/run" "$work/bin"
chown "$user:" "$work/home" "$work/run"
chmod 700 "$work/run"
# The stand-in player the sound pad starts (the program looks for mpg123 on PATH).
cat >"$work/bin/mpg123" <<'PLAYER'
#!/bin/sh
printf '%s\n' "$@" >"$HOME/player.args"
exec sleep 30
PLAYER
chmod 755 "$work/bin/mpg123"
stamp="$work/before-start"
touch "$stamp"
sleep 1

start_xvfb || fail "Xvfb did not start"
as_user() {
    runuser -u "$user" -- env -i HOME="$work/home" USER="$user" DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/run" PATH="$work/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@"
}
# The desktop entry's command, through the launcher.
command="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/sonaro.desktop")"
as_user "$root/usr/bin/$command" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
# The program's window (the only program on this display; $program_pid is runuser's).
wid=""
for _ in $(seq 300); do
    wid="$(xdotool search --all --onlyvisible --name "^Sonaro" 2>/dev/null | head -n1 || true)"
    [ -n "$wid" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start"
    sleep 0.1
done
[ -n "$wid" ] || fail "no main window"
sleep 2
wid="$(xdotool search --all --onlyvisible --name "^Sonaro" | head -n1)"
data="$work/home/.local/share/sonaro"
[ -f "$data/setting/hotkey.xml" ] || fail "the data folder was not seeded: $(ls -la "$data" 2>&1)"
[ "$(stat -c %U "$data/setting")" = "$user" ] || fail "the data folder is not the user's"
[ -f "$data/sound/掌声/鼓掌.mp3" ] || fail "the demo sounds are not in the user's sound library"
[ "$(readlink "$data/images")" = "$root/usr/lib/sonaro/images" ] || fail "the program's pictures are not linked"

# Numeric pad 1 (Num Lock on) plays the demo's 掌声\鼓掌 from the user's library: the
# sound pad's hook heard the key and found the sound there.
store="$work/home/.config/regstore/HKEY_CURRENT_USER.reg"
for _ in $(seq 100); do grep -q LowLevelHooksTimeout "$store" 2>/dev/null && break; sleep 0.1; done
sleep 1
"$xkey" --numlock on KP_1 || fail "sonaro_xkey"
for _ in $(seq 100); do [ -s "$work/home/player.args" ] && break; sleep 0.1; done
grep -qx "$data/sound/掌声/鼓掌.mp3" "$work/home/player.args" 2>/dev/null ||
    fail "numeric pad 1 did not play the demo sound from the data folder: $(cat "$work/home/player.args" 2>&1)"
xdotool mousemove --window "$wid" 50 125 click 1
sleep 1.5
mkdir -p "$(dirname "$deb")/smoke"
import -window "$wid" "$(dirname "$deb")/smoke/sound-pad.png"
echo "sound pad of the installed program: $(dirname "$deb")/smoke/sound-pad.png"

kill -TERM "$program_pid"
wait "$program_pid" 2>/dev/null || true
unset 'pids[-1]'
# Written since the start: only below the user's home and runtime folder.
written="$(find "$work" -newer "$stamp" -not -path "$work/home*" -not -path "$work/run*" \
    -not -path "$work/xvfb.log" -not -path "$work/display" -not -path "$work/program.log" -not -path "$work" \
    -not -path "$work/tmp*" 2>/dev/null || true)"
[ -z "$written" ] || fail "the program wrote outside the user's folders: $written"
[ -z "$(find "$root" -newer "$stamp")" ] || fail "the program wrote into its install tree"
echo "PASS: the package's program runs as $user with its data in ~/.local/share/sonaro"
