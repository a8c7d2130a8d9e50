#!/usr/bin/env bash
# The real window: wagewright.exe under Wine on a virtual X display, with a
# fresh Wine prefix and a fresh data folder. Takes a screenshot of the
# dashboard and checks it is drawn, clicks "Fill Test Data" at its design
# position, checks records.json now holds the sample records, closes the
# window and checks the exit status is 0.
#
#   bash tests/desktop/wine_window.sh path/to/wagewright.exe
#
# Work files (prefix, data folder, screenshots) go to wine-window/ beside
# the program. Needs Wine, Xvfb, xdotool and ImageMagick.
set -uo pipefail

exe=$(realpath "${1:?usage: wine_window.sh path/to/wagewright.exe}")
work=$(dirname "$exe")/wine-window
rm -rf "$work"
mkdir -p "$work/data"

xvfb_pid=
server_pid=
app_pid=
fail() {
  echo "wine_window: $*" >&2
  exit 1
}
cleanup() {
  if [ -n "$server_pid" ]; then
    wineserver -k 2>/dev/null  # this prefix's server only
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: retries the command twice a second.
wait_for() {
  local tries=$(($1 * 2))
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.5
    tries=$((tries - 1))
  done
  return 1
}

# A free display number.
display=
for n in $(seq 77 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
wait_for 20 xdotool getdisplaygeometry || fail "Xvfb did not start (see $work/xvfb.log)"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed (see $work/wineboot.log)"
wineserver -w
# Our own server, so that it can be ended by its process id.
wineserver -f -p >/dev/null 2>&1 &
server_pid=$!

# The program reads LOCALAPPDATA. Wine fills that variable from the prefix's
# registry for a program started from Unix, so a small batch file sets it
# inside Wine and starts the program from there, waiting for its status.
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
records="$work/data/TOVIK/Wagewright/records.json"
printf '@set LOCALAPPDATA=%s\r\n@start "" /wait "%s"\r\n@exit %%ERRORLEVEL%%\r\n' \
  "$(winpath "$work/data")" "$(winpath "$exe")" >"$work/start.bat"

# The exit status lands in a file: a finished child stays visible to kill -0
# until it is reaped.
(
  wine cmd /c "$(winpath "$work/start.bat")" >"$work/program.log" 2>&1
  echo $? >"$work/status"
) &
app_pid=$!

find_window() { xdotool search --name '^Wagewright \| v3\.8$' 2>/dev/null | head -n 1; }
window_open() { [ -n "$(find_window)" ]; }
wait_for 60 window_open
wid=$(find_window)
[ -n "$wid" ] || fail "the window did not open"
[ -f "$work/data/TOVIK/Wagewright/payroll_app.ico" ] || fail "no payroll_app.ico in the data folder"

# The client area's origin on the screen. Without a window manager Wine
# maps the window without a frame of the desktop's; the X window's position
# is its client origin.
eval "$(xdotool getwindowgeometry --shell "$wid")"
ox=$X
oy=$Y
echo "window $wid at $ox,$oy size ${WIDTH}x$HEIGHT"

pixel() {  # pixel FILE X Y -> r,g,b of the design point (X, Y)
  convert "$1" -format '%[fx:int(255*p{'"$((ox + $2))"','"$((oy + $3))"'}.r)],%[fx:int(255*p{'"$((ox + $2))"','"$((oy + $3))"'}.g)],%[fx:int(255*p{'"$((ox + $2))"','"$((oy + $3))"'}.b)]' info:
}
expect_pixel() {  # expect_pixel FILE X Y R,G,B WHAT
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5 at ($2, $3): expected $4, got $got (see $1)"
}

sleep 2  # let the first paint finish
shot="$work/dashboard.png"
import -window root "$shot" || fail "screenshot failed"
colours=$(convert "$shot" -format %k info:)
[ "$colours" -gt 100 ] || fail "the screenshot looks blank ($colours colours)"
expect_pixel "$shot" 100 600 255,255,255 "sidebar"
expect_pixel "$shot" 224 300 236,245,255 "page background"
expect_pixel "$shot" 960 30 255,255,255 "header"
expect_pixel "$shot" 30 50 27,102,211 "brand mark"
expect_pixel "$shot" 400 458 235,246,255 "first dashboard card"
expect_pixel "$shot" 730 25 27,102,211 "Generate WH-347 button"

# Fill Test Data: design rectangle (1003, 711) 222 x 38.
[ ! -e "$records" ] || fail "records.json exists before Fill Test Data"
xdotool mousemove $((ox + 1003 + 111)) $((oy + 711 + 19)) click 1
wait_for 20 grep -q '"project-demo"' "$records" || fail "records.json does not hold the sample after Fill Test Data"
for id in '"emp1"' '"week-demo"'; do
  grep -q "$id" "$records" || fail "records.json lacks $id"
done
sleep 1
import -window root "$work/dashboard_filled.png" || fail "second screenshot failed"
# The saved-projects list now stands where the hint was (a white list box).
expect_pixel "$work/dashboard_filled.png" 600 770 255,255,255 "saved-projects list"

# The sidebar's Projects button switches the page: the cards are gone and
# the button shows the active fill.
xdotool mousemove $((ox + 16 + 91)) $((oy + 254 + 18)) click 1
sleep 1
import -window root "$work/projects.png" || fail "third screenshot failed"
expect_pixel "$work/projects.png" 400 458 255,255,255 "page panel where the cards were"
expect_pixel "$work/projects.png" 170 262 212,232,254 "active Projects button"

# Close the window as the user would; the program must end with status 0.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
wait_for 30 test -s "$work/status" || fail "the program did not end after Alt+F4"
wait "$app_pid"
app_pid=
status=$(cat "$work/status")
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "wine_window: passed (screenshots in $work)"
