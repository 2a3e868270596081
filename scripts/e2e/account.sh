#!/usr/bin/env bash
# The account session of the host program against the reference service, on a
# private Xvfb with a private copy of the demo program folder: without a credential
# cache the portrait stays grey and its menu offers the logged-out items; with a
# cache written as a web login writes it the program logs in by itself at start
# (coloured portrait, logged-in menu); "退出" turns it grey, and the next start logs
# in again. Screenshots of both menus go to <screenshot folder>.
#   scripts/e2e/account.sh <demo program folder> <sonaro-service> <elfcrypt>
#                          <sonaro_credentials> <screenshot folder>
set -euo pipefail
demo="$1" service="$2" elfcrypt="$3" credentials="$4" shots="$5"

here="$(dirname "$0")"
source "$here/workspace.sh"
source "$here/service.sh"
make_workspace

fail() {
    echo "FAIL (account): $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

copy_program "$demo" || fail "no program at $program"
start_xvfb || fail "Xvfb did not start"
mkdir -p "$work/content" "$shots"
start_service "$service" "$work/content" || fail "the service did not start"
cat >"$work/config.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ServiceConfig><HttpPath>$service_address</HttpPath><BbsPath>$service_address/bbs</BbsPath></ServiceConfig>
XML
"$elfcrypt" encrypt "$work/config.xml" "$work/program/elf_cache.data" >/dev/null
rm -f "$work/program/sound_cache.data"

wid=""

# The portrait's background at (24, 25) of the window: blue while logged in, grey
# while logged out.
portrait_state() {
    local rgb r b
    rgb="$(import -window "$wid" png:- | convert - -format '%[fx:int(255*p{24,25}.r)] %[fx:int(255*p{24,25}.b)]' info:)"
    read -r r b <<<"$rgb"
    if [ $((b - r)) -gt 60 ]; then echo in; else echo out; fi
}
wait_state() {
    for _ in $(seq 100); do
        [ "$(portrait_state)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Opens the account menu (the button at 65, 15, 20 x 20) and saves the screen.
shoot_menu() {
    xdotool mousemove --window "$wid" 75 25 click 1
    sleep 1
    import -window root -crop 420x320+0+0 "$shots/$1"
}

# No cache: logged out.
open_program
wait_state out || fail "the portrait is not grey without a cache"
sleep 1
[ "$(portrait_state)" = out ] || fail "logged in without a cache"
shoot_menu account-menu-logged-out.png
xdotool key Escape
stop_program

# A cache as the web login writes it: the program logs in by itself.
"$credentials" write "$work/program/sound_cache.data" demo@sonaro.local demo1234 1 \
    || fail "the credential cache was not written"
open_program
wait_state in || fail "no automatic login with the cache"
shoot_menu account-menu-logged-in.png
# "退出", the fifth item.
xdotool key Down Down Down Down Down Return
wait_state out || fail "the portrait stayed coloured after 退出"
stop_program

# The cache still asks for the login: the next start logs in again.
open_program
wait_state in || fail "no automatic login after 退出 and a restart"
stop_program
echo "account: logged out, automatic login, logout and login again; screenshots in $shots"
