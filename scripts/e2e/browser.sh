#!/usr/bin/env bash
# The embedded browser of the host program against the reference service, on a
# private Xvfb with a private copy of the demo program folder:
#   1. a page of another origin (the forum address pointed elsewhere) calls the
#      bridge: NativeLogin with two, four and non-string arguments returns 2 (the
#      page turns green), with three it is ignored by the program, as is its
#      download request: nothing is saved, no download starts;
#   2. a forum address where nothing answers shows the load error page;
#   3. with the service's pages: the forum page with its buttons and the online
#      sound tab show their pages; a new-window link on the forum page replaces the
#      page, on a shop page it goes to the system browser (a fake xdg-open); the
#      login dialog's page logs the demo account in through NativeLogin: the
#      credential cache is written in its protected form, the portrait turns
#      coloured and the shop page reloads logged in; a shop page's download click
#      leads to the category dialog and a finished download; after "退出" the shop
#      page shows logged out; the next start's automatic login puts the session
#      into the browser's store and the shop page shows the account again;
#   4. the helper killed, and 5. the helper missing: the program keeps running.
# Screenshots of the online sound tab, the forum page and the login dialog go to
# <screenshot folder>.
#   scripts/e2e/browser.sh <demo program folder> <sonaro-service> <elfcrypt> <screenshot folder>
set -euo pipefail
demo="$1" service="$2" elfcrypt="$3" shots="$4"

here="$(dirname "$0")"
source "$here/workspace.sh"
source "$here/service.sh"
make_workspace

fail() {
    echo "FAIL (browser): $*" >&2
    [ -s "$work/program.log" ] && grep -v "VST" "$work/program.log" | tail -20 | sed 's/^/  program: /' >&2
    exit 1
}

copy_program "$demo" || fail "no program at $program"
[ -x "$work/program/cefclient" ] || fail "no browser helper beside the program"
rm -rf "$work/program/cef_cache_" "$work/program/sound_cache.data"
start_xvfb || fail "Xvfb did not start"
mkdir -p "$shots" "$work/content/sound/e2e" "$work/bin" "$work/foreign"
# One sound in the shop: "e2e/bell".
sox -n -r 44100 -c 1 "$work/bell.wav" synth 0.3 sine 880 2>/dev/null
lame --quiet "$work/bell.wav" "$work/content/sound/e2e/bell.mp3"
start_service "$service" "$work/content" || fail "the service did not start"

# The system browser: a fake that records what it was asked to open.
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$@" >>"$work/xdg-open.log"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# A page of another origin (another port of 127.0.0.1) that calls the bridge.
cat >"$work/foreign/index.html" <<'HTML'
<!DOCTYPE html><html><head><meta charset="utf-8"><script>
function run() {
  var ok = typeof NativeLogin === "function" && typeof NativeDownload === "function"
    && NativeLogin("demo@sonaro.local", "demo1234") === 2
    && NativeLogin("demo@sonaro.local", "demo1234", "on", "x") === 2
    && NativeLogin("demo@sonaro.local", 1234, "on") === 2
    && NativeLogin("x".repeat(5000), "demo1234", "on") === 2
    && NativeDownload("1", "e2e/bell") === 2;
  // Three strings: the page gets 0, the program ignores the other origin.
  ok = ok && NativeLogin("demo@sonaro.local", "demo1234", "on") === 0
          && NativeDownload("1", "e2e/bell", SERVICE) === 0;
  document.body.style.background = ok ? "#00c000" : "#c00000";
}
</script></head><body onload="run()" style="background:#808080"></body></html>
HTML
sed -i "s|SERVICE|\"$service_address\"|" "$work/foreign/index.html"
foreign_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
python3 -m http.server "$foreign_port" --bind 127.0.0.1 --directory "$work/foreign" \
    >"$work/foreign.log" 2>&1 &
pids+=($!)

configure() { # <forum address>
    cat >"$work/config.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ServiceConfig><HttpPath>$service_address</HttpPath><BbsPath>$1</BbsPath></ServiceConfig>
XML
    "$elfcrypt" encrypt "$work/config.xml" "$work/program/elf_cache.data" >/dev/null
}

wid=""

# The browser window named $2 among the children of window $1: "id x y w h viewable".
child_window() {
    local line id
    line="$(xwininfo -children -id "$1" | grep "\"$2\"" | head -n1)" || return 1
    id="$(awk '{print $1}' <<<"$line")"
    read -r w h x y < <(sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2 \3 \4/' <<<"$line")
    if xwininfo -id "$id" | grep -q "IsViewable"; then v=1; else v=0; fi
    echo "$id $x $y $w $h $v"
}
# Waits until the named browser window of the main window is shown (up to 20 s).
wait_shown() {
    for _ in $(seq 200); do
        read -r _ _ _ _ _ v < <(child_window "$wid" "$1" || echo "0 0 0 0 0 0")
        [ "$v" = 1 ] && return 0
        sleep 0.1
    done
    return 1
}
# Colour "r g b" at (x, y) of window $1.
pixel() {
    import -window "$1" png:- | convert - -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]\n" info:
}
# Dark pixels in the area w x h at (x, y) of window $1.
dark_pixels() {
    import -window "$1" png:- | convert - -crop "$4x$5+$2+$3" -colorspace gray -threshold 50% \
        -format '%[fx:int(w*h*(1-mean)+0.5)]\n' info:
}
portrait_state() {
    local r b
    read -r r _ b < <(pixel "$wid" 24 25)
    if [ $((b - r)) -gt 60 ]; then echo in; else echo out; fi
}
wait_state() {
    for _ in $(seq 100); do
        [ "$(portrait_state)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# The left strip's pages: (50, 125) the sound pad, (50, 225) the forum page.
show_sound_pad_online_tab() {
    xdotool mousemove --window "$wid" 50 125 click 1
    sleep 0.5
    xdotool mousemove --window "$wid" 250 20 click 1
}
show_forum_page() { xdotool mousemove --window "$wid" 50 225 click 1; }
# Clicks at (x, y) of the page in the browser window named $1.
click_page() {
    local id x y
    read -r id x y _ < <(child_window "$wid" "$1")
    xdotool mousemove --window "$wid" $((x + $2)) $((y + $3)) click 1
}
# The dark pixels of the shop page's account line ("未登录" or "已登录: <email>").
account_line() {
    local x y
    read -r _ x y _ < <(child_window "$wid" sonaro-downmp3-wnd-89757)
    dark_pixels "$wid" $((x + 10)) $((y + 52)) 300 24
}

# 1. Another origin calls the bridge.
configure "http://127.0.0.1:$foreign_port/index.html"
open_program
show_forum_page
wait_shown sonaro-news-wnd-89757 || fail "the forum page was not shown"
read -r _ nx ny _ < <(child_window "$wid" sonaro-news-wnd-89757)
for _ in $(seq 100); do
    read -r r g b < <(pixel "$wid" $((nx + 50)) $((ny + 50)))
    [ "$r" -lt 100 ] && [ "$g" -gt 150 ] && break
    [ "$r" -gt 150 ] && [ "$g" -lt 100 ] && fail "a bridge call with wrong arguments did not return 2"
    sleep 0.1
done
[ "$g" -gt 150 ] || fail "the page of another origin did not run its bridge calls ($r $g $b)"
sleep 1
[ ! -e "$work/program/sound_cache.data" ] || fail "a page of another origin saved credentials"
[ -z "$(xdotool search --all --onlyvisible --name "选择下载到哪个分类" 2>/dev/null)" ] ||
    fail "a page of another origin started a download"
[ "$(portrait_state)" = out ] || fail "a page of another origin logged in"
stop_program

# 2. A forum address where nothing answers: the news page shows the load error page.
closed_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
configure "http://127.0.0.1:$closed_port/bbs"
open_program
show_forum_page
wait_shown sonaro-news-wnd-89757 || fail "the forum page was not shown"
read -r _ nx ny _ < <(child_window "$wid" sonaro-news-wnd-89757)
for _ in $(seq 50); do
    [ "$(dark_pixels "$wid" $((nx + 5)) $((ny + 5)) 600 80)" -gt 300 ] && break
    sleep 0.1
done
[ "$(dark_pixels "$wid" $((nx + 5)) $((ny + 5)) 600 80)" -gt 300 ] ||
    fail "a page that failed to load shows no error page"
import -window "$wid" "$shots/load-error-page.png"
stop_program

# 3. The service's pages.
configure "$service_address/bbs"
open_program
show_forum_page
wait_shown sonaro-news-wnd-89757 || fail "the forum page was not shown"
sleep 1
import -window "$wid" "$shots/forum-page.png"
before="$(dark_pixels "$wid" 120 40 400 200)"
# The forum's new-window link ("下载页面") replaces the forum page.
read -r _ nx ny _ < <(child_window "$wid" sonaro-news-wnd-89757)
xdotool mousemove --window "$wid" $((nx + 170)) $((ny + 105)) click 1
sleep 2
after="$(dark_pixels "$wid" 120 40 400 200)"
[ "$before" != "$after" ] || fail "the forum page's new-window link did not replace the page"
[ ! -e "$work/xdg-open.log" ] || fail "the forum page opened the system browser"
xdotool mousemove --window "$wid" 130 12 click 1 # "后退"
sleep 1.5
# The forum again (its visited link a little lighter).
back="$(dark_pixels "$wid" 120 40 400 200)"
[ $((back - before)) -lt 100 ] && [ $((before - back)) -lt 100 ] || fail "后退 did not bring the forum back"
# "在浏览器中打开" (x 180 to 330 of the panel) hands the forum address to the system browser.
xdotool mousemove --window "$wid" 355 12 click 1
for _ in $(seq 30); do [ -s "$work/xdg-open.log" ] && break; sleep 0.1; done
[ "$(cat "$work/xdg-open.log" 2>/dev/null)" = "$service_address/bbs" ] ||
    fail "在浏览器中打开 did not open the forum address in the system browser"

show_sound_pad_online_tab
wait_shown sonaro-downmp3-wnd-89757 || fail "the online sound tab shows no page"
sleep 1
import -window "$wid" "$shots/online-sound-tab.png"
logged_out_line="$(account_line)"
# The shop page follows the tab when the window is resized: 5 pixels in from the
# tab's right and bottom edges, as before.
read -r _ _ _ w0 h0 _ < <(child_window "$wid" sonaro-downmp3-wnd-89757)
read -r ww wh < <(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
xdotool windowsize "$wid" $((ww + 100)) $((wh + 60))
for _ in $(seq 30); do
    read -r _ _ _ w1 h1 _ < <(child_window "$wid" sonaro-downmp3-wnd-89757)
    [ "$w1" = $((w0 + 100)) ] && [ "$h1" = $((h0 + 60)) ] && break
    sleep 0.1
done
[ "$w1" = $((w0 + 100)) ] && [ "$h1" = $((h0 + 60)) ] ||
    fail "the shop page did not follow the window's new size (${w0}x$h0 -> ${w1}x$h1)"
xdotool windowsize "$wid" "$ww" "$wh"
sleep 0.5
# Another page of the left strip (the recording studio) hides the shop page with its tab.
xdotool mousemove --window "$wid" 50 175 click 1
sleep 0.5
read -r _ _ _ _ _ v < <(child_window "$wid" sonaro-downmp3-wnd-89757)
[ "$v" = 0 ] || fail "the shop page stayed on top of another page"
show_sound_pad_online_tab
wait_shown sonaro-downmp3-wnd-89757 || fail "the shop page did not come back with its tab"

# The login dialog: 登录 is the third item of the logged-out menu.
xdotool mousemove --window "$wid" 75 25 click 1
sleep 1
xdotool key Down Down Down Return
dialog=""
for _ in $(seq 50); do
    dialog="$(xdotool search --all --onlyvisible --name "^登录\$" 2>/dev/null | head -n1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || fail "no login dialog"
for _ in $(seq 100); do
    read -r _ _ _ _ _ v < <(child_window "$dialog" login-dlg || echo "0 0 0 0 0 0")
    [ "$v" = 1 ] && break
    sleep 0.1
done
[ "$v" = 1 ] || fail "the login dialog shows no page"
sleep 1.5
# Fields at (135, 107) and (135, 135) of the dialog, the button at (35, 191).
xdotool mousemove --window "$dialog" 135 107 click 1
sleep 0.3
xdotool type --delay 20 "demo@sonaro.local"
xdotool mousemove --window "$dialog" 135 135 click 1
sleep 0.3
xdotool type --delay 20 "demo1234"
sleep 0.5
import -window "$dialog" "$shots/login-dialog.png"
xdotool mousemove --window "$dialog" 35 191 click 1
for _ in $(seq 100); do [ -s "$work/program/sound_cache.data" ] && break; sleep 0.1; done
[ -s "$work/program/sound_cache.data" ] || fail "the web login wrote no credential cache"
[ "$(head -c 4 "$work/program/sound_cache.data")" = SNP1 ] ||
    fail "the credential cache is not in its protected form"
! grep -q demo1234 "$work/program/sound_cache.data" || fail "the password is in the clear"
wait_state in || fail "the portrait did not turn coloured"
xdotool key --window "$dialog" Escape
sleep 0.5
xdotool search --all --onlyvisible --name "^登录\$" >/dev/null 2>&1 &&
    xdotool mousemove --window "$dialog" 285 14 click 1
sleep 1

# The shop page reloaded logged in: its account line names the account.
show_sound_pad_online_tab
wait_shown sonaro-downmp3-wnd-89757 || fail "the online sound tab shows no page"
for _ in $(seq 50); do
    [ "$(account_line)" -gt $((logged_out_line * 2)) ] && break
    sleep 0.1
done
[ "$(account_line)" -gt $((logged_out_line * 2)) ] || fail "the shop page did not reload logged in"

# The shop's new-window link ("论坛", the last line) goes to the system browser.
click_page sonaro-downmp3-wnd-89757 28 143
for _ in $(seq 30); do [ "$(wc -l <"$work/xdg-open.log")" = 2 ] && break; sleep 0.1; done
[ "$(tail -n1 "$work/xdg-open.log")" = "$service_address/bbs" ] ||
    fail "the shop page's new-window link did not go to the system browser"

# A download: "下载" beside "e2e/bell", then the category dialog's "确定下载".
click_page sonaro-downmp3-wnd-89757 104 109
category=""
for _ in $(seq 50); do
    category="$(xdotool search --all --onlyvisible --name "选择下载到哪个分类" 2>/dev/null | head -n1 || true)"
    [ -n "$category" ] && break
    sleep 0.1
done
[ -n "$category" ] || fail "the download click brought no category dialog"

# "确定下载" at (75, 110) of the content, 170 x 30 (a native title bar: none here).
xdotool mousemove --window "$category" 160 125 click 1
downloaded=""
for _ in $(seq 100); do
    downloaded="$(find "$work/program/sound" -name bell.mp3 | head -n1)"
    [ -n "$downloaded" ] && break
    sleep 0.1
done
[ -n "$downloaded" ] || fail "the download did not finish"
cmp -s "$downloaded" "$work/content/sound/e2e/bell.mp3" || fail "the downloaded sound differs"

# "退出" (fifth item of the logged-in menu): the shop page reloads logged out.
xdotool mousemove --window "$wid" 75 25 click 1
sleep 1
xdotool key Down Down Down Down Down Return
wait_state out || fail "the portrait stayed coloured after 退出"
for _ in $(seq 50); do
    [ "$(account_line)" -le $((logged_out_line + 5)) ] && break
    sleep 0.1
done
[ "$(account_line)" -le $((logged_out_line + 5)) ] || fail "the shop page still shows the account after 退出"

stop_program

# The next start logs in by itself (the cache asks for it): the session cookie is
# put into the browser's store and the shop page reloads logged in.
open_program
wait_state in || fail "no automatic login at the next start"
show_sound_pad_online_tab
wait_shown sonaro-downmp3-wnd-89757 || fail "the online sound tab shows no page"
for _ in $(seq 100); do
    [ "$(account_line)" -gt $((logged_out_line * 2)) ] && break
    sleep 0.1
done
[ "$(account_line)" -gt $((logged_out_line * 2)) ] ||
    fail "the shop page is not logged in after the automatic login"

# 4. The helper crashes: the program keeps running without pages.
helper="$(pgrep -P "$program_pid" -x cefclient | head -n1)"
[ -n "$helper" ] || fail "no helper process under the program"
kill -KILL "$helper"
sleep 1
show_forum_page
sleep 0.5
show_sound_pad_online_tab
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended with its helper"
stop_program

# 5. No helper at all: the program starts and quits as usual, its pages empty.
mv "$work/program/cefclient" "$work/cefclient.away"
open_program
show_forum_page
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended without its helper"
[ -z "$(xwininfo -children -id "$wid" | grep wnd-89757)" ] || fail "pages without a helper"
stop_program
mv "$work/cefclient.away" "$work/program/cefclient"
echo "browser: other origin ignored, pages shown, pop-ups, web login, download, logout," \
     "automatic login in the browser," \
     "helper crash and absence survived; screenshots in $shots"
