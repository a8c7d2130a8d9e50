#!/usr/bin/env bash
# The real window: wagewright.exe under Wine on a virtual X display, with a
# fresh Wine prefix and a fresh data folder, driven as a person would, by
# clicks and typing at the design positions. It checks the dashboard is
# drawn; creates a project, two employees and a week; adds both workers;
# enters hours on the worker page, switches tab (a quiet save) and goes
# back; copies the week; types 25 hours for one day and sees the error box;
# fills in the sample records; closes the window and checks the exit status
# is 0. records.json is checked after every step.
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

# --- helpers: design coordinates are client pixels of the window ---
click() {  # click X Y
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
  sleep 0.4
}
# type_into X Y TEXT: clicks the edit box, replaces its text with TEXT.
type_into() {
  click "$1" "$2"
  xdotool key --clearmodifiers End shift+Home BackSpace
  xdotool type --delay 40 "$3"
}
# count_in_records TEXT: how often records.json holds TEXT.
count_in_records() { grep -oF -- "$1" "$records" 2>/dev/null | wc -l; }
has_count() { [ "$(count_in_records "$1")" -eq "$2" ]; }
wait_records() {  # wait_records TEXT COUNT WHAT
  wait_for 20 has_count "$1" "$2" ||
    fail "$3: records.json holds '$1' $(count_in_records "$1") times, expected $2"
}
shoot() {  # shoot NAME: a screenshot of the screen as it is now
  sleep 0.8
  import -window root "$work/$1.png" || fail "screenshot $1 failed"
}
# The weekly page's third section shows once the page is scrolled: a click
# in the scroll bar below its thumb is one page down (400 pixels).
page_down() {
  click 1284 840
  sleep 0.4
}
box_open() { [ -n "$(xdotool search --name '^Wagewright$' 2>/dev/null | head -n 1)" ]; }

[ ! -e "$records" ] || fail "records.json exists before the first save"

# Projects: the first save creates the project.
click 107 272
shoot projects_empty
expect_pixel "$work/projects_empty.png" 400 458 255,255,255 "page panel where the cards were"
expect_pixel "$work/projects_empty.png" 170 262 212,232,254 "active Projects button"
type_into 700 255 "Harbor Pump Station"
type_into 1000 255 "HP-2026"
type_into 700 345 "Tidewater Builders LLC"
click 701 710
wait_records '"name": "Harbor Pump Station"' 1 "Save Project"
wait_records '"number": "HP-2026"' 1 "Save Project"
shoot projects_saved

# Employees: two, the second after New Employee.
click 107 317
type_into 700 228 "Ana"
type_into 980 228 "Lopez"
type_into 980 312 "Carpenter"
type_into 980 396 "41.25"
click 735 704
wait_records '"last_name": "Lopez"' 1 "Save Employee"
click 345 689
type_into 700 228 "Ben"
type_into 980 228 "Okafor"
type_into 980 312 "Laborer"
type_into 980 396 "30"
click 735 704
wait_records '"last_name": "Okafor"' 1 "second Save Employee"
wait_records '"st_rate": "41.25"' 1 "Save Employee"
shoot employees

# Weekly Payroll: the week, saved with its certifying official.
click 107 429
type_into 800 269 "2026-12-18"
type_into 990 269 "7"
type_into 400 660 "Pat Official"
click 797 490
wait_records '"ending": "2026-12-18"' 1 "Save Week"
wait_records '"certifying_name": "Pat Official"' 1 "Save Week"
shoot weekly

# Both workers: the first saved employee is chosen already; the second is
# picked in the drop-down (opened by a click, moved with the arrow key).
page_down
shoot weekly_scrolled
click 1183 509
wait_records '"last_name": "Lopez"' 2 "Add Worker"
page_down
click 980 505
xdotool key Down Return
sleep 0.4
click 1183 509
wait_records '"last_name": "Okafor"' 2 "second Add Worker"

# The first worker on the worker page: hours, then the pay tab.
page_down
click 400 480
page_down
click 981 593
shoot worker_hours
type_into 480 328 "8"
type_into 480 393 "7.5"
type_into 945 328 "1.5"
click 563 243
wait_records '"day2_st": "7.5"' 1 "quiet save on the tab switch"
wait_records '"day1_ot": "1.5"' 1 "quiet save on the tab switch"
wait_records '"day1_st": "8"' 1 "quiet save on the tab switch"
shoot worker_pay
click 645 798
shoot weekly_back

# Copy Next Week: the copy ends a week later, its hours all 0.
click 523 490
wait_records '"ending": "2026-12-25"' 1 "Copy Next Week"
wait_records '"payroll_no": "8"' 1 "Copy Next Week"
wait_records '"day2_st": "7.5"' 1 "Copy Next Week (the source keeps its hours)"
shoot weekly_copy

# 25 hours in one day: the error box, and nothing saved.
page_down
click 400 480
page_down
click 981 593
type_into 480 328 "25"
click 563 243
wait_for 20 box_open || fail "no message box after 25 hours in a day"
shoot error_box
box=$(xdotool search --name '^Wagewright$' | head -n 1)
xdotool windowfocus "$box" >/dev/null 2>&1
xdotool key --clearmodifiers Return
wait_for 20 sh -c "! xdotool search --name '^Wagewright\$' >/dev/null" || fail "the message box did not close"
[ "$(count_in_records '"day1_st": "25"')" -eq 0 ] || fail "25 hours were saved"
shoot worker_after_error

# Fill Test Data: design rectangle (1003, 711) 222 x 38, on the dashboard.
click 107 166
xdotool mousemove $((ox + 1003 + 111)) $((oy + 711 + 19)) click 1
wait_for 20 grep -q '"project-demo"' "$records" || fail "records.json does not hold the sample after Fill Test Data"
for id in '"emp1"' '"week-demo"' '"Harbor Pump Station"'; do
  grep -q "$id" "$records" || fail "records.json lacks $id"
done
sleep 1
import -window root "$work/dashboard_filled.png" || fail "dashboard screenshot failed"
# The saved-projects list stands where the hint was (a white list box).
expect_pixel "$work/dashboard_filled.png" 600 770 255,255,255 "saved-projects list"

# Close the window as the user would; the program must end with status 0.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
wait_for 30 test -s "$work/status" || fail "the program did not end after Alt+F4"
wait "$app_pid"
app_pid=
status=$(cat "$work/status")
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "wine_window: passed (screenshots in $work)"
