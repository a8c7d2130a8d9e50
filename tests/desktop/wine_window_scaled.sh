#!/usr/bin/env bash
# The real window on the screens where the design does not fit as it is:
# wagewright.exe under Wine on a 1366 x 768 virtual screen at 96 DPI, and on
# a 1920 x 1080 one with Wine's DPI set to 144. On each it checks that the
# whole window, frame included, lies inside the screen and is centred; that
# the client area has the size the scale rule gives (the DPI over 96, or
# less so that the window fits) and holds the whole design, its far corner
# drawn; that the dashboard is drawn at the scaled
# positions; that "Fill Test Data", clicked at its scaled position, saves
# the sample records; that the Employees and Weekly Payroll pages open; that
# the sample week's Timesheet opens, takes hours from the keyboard and saves
# them, and that closing the window with hours unsaved asks first; and that
# the program ends with status 0 on Alt+F4 (No to that question).
#
#   bash tests/desktop/wine_window_scaled.sh path/to/wagewright.exe
#
# Work files (one prefix for both screens, a data folder and screenshots per
# screen) go to wine-window-scaled/ beside the program. Needs Wine, Xvfb,
# xdotool and ImageMagick.
set -uo pipefail

exe=$(realpath "${1:?usage: wine_window_scaled.sh path/to/wagewright.exe}")
work=$(dirname "$exe")/wine-window-scaled
rm -rf "$work"
mkdir -p "$work"

test_name=wine_window_scaled
source "$(dirname "$0")/wine_lib.bash"


# The design's client area is what a 1340 x 940 window keeps inside its
# frame at 96 DPI; the first screen, at 96 DPI, measures that frame.
design_w=
design_h=

# Set for the screen at hand by find_client: the client area's origin on the
# screen and the scale the rule gives.
ox=
oy=
scale=

px() {  # px V: a design length or coordinate in pixels, rounded half away from zero
  awk -v v="$1" -v s="$scale" 'BEGIN { x = v * s; printf "%d", (x >= 0 ? int(x + 0.5) : -int(-x + 0.5)) }'
}
at() { echo "$((ox + $(px "$1"))) $((oy + $(px "$2")))"; }  # the screen point of a design point
pixel_at() {  # pixel_at FILE X Y: r,g,b at the design point (X, Y)
  local p
  read -r -a p <<<"$(at "$2" "$3")"
  convert "$1" -format "%[fx:int(255*p{${p[0]},${p[1]}}.r)],%[fx:int(255*p{${p[0]},${p[1]}}.g)],%[fx:int(255*p{${p[0]},${p[1]}}.b)]" info:
}
shot_shows() {  # shot_shows FILE X Y R,G,B: a new screenshot shows the colour at the design point
  import -window root "$1" && [ "$(pixel_at "$1" "$2" "$3")" = "$4" ]
}
# expect_shot NAME X Y R,G,B WHAT: screenshots until the design point shows
# the colour, for up to 20 seconds; the last one stays as NAME-<screen>.png.
expect_shot() {
  local file="$work/$1-$screen.png"
  wait_for 20 shot_shows "$file" "$2" "$3" "$4" ||
    fail "$screen: $5 at design ($2, $3): expected $4, got $(pixel_at "$file" "$2" "$3") (see $file)"
}
# expect_edge NAME X Y WHAT: screenshots until a dark vertical edge (a list
# box's border) shows within two pixels of the design point, for up to 20 s.
shot_has_edge() {
  local p
  read -r -a p <<<"$(at "$2" "$3")"
  import -window root "$1" &&
    convert "$1" -crop "5x1+$((p[0] - 2))+${p[1]}" +repage -format '%[fx:minima.intensity < 0.8]' info: | grep -qx 1
}
expect_edge() {
  local file="$work/$1-$screen.png"
  wait_for 20 shot_has_edge "$file" "$2" "$3" || fail "$screen: no $4 at design ($2, $3) (see $file)"
}
click() {  # click X Y at the design point
  local p
  read -r -a p <<<"$(at "$1" "$2")"
  xdotool mousemove "${p[0]}" "${p[1]}" click 1
  sleep 0.4
}

# menu_height SHOT: the menu bar's height above the design, from the run of
# the menu bar's colour up the window's middle column from just above the
# design's top (ox, oy and win_* of client_origin).
menu_height() {
  convert "$1" -crop "1x$((oy - win_y))+$((win_x + win_w / 2))+$win_y" +repage -flip txt:- |
    awk -F'[ ]+' 'NR > 1 { c[NR - 2] = $3 }
      END { want = c[3]; n = 3; while (n < NR - 2 && c[n] == want) n++; print n }'
}

# find_client SHOT SW SH DPI: from a screenshot of the window on an SW x SH
# screen: the frame (with the menu bar above the design and the status bar
# below it), the client area and the scale, once the window is drawn (its
# brand mark is there).
find_client() {
  local shot=$1 sw=$2 sh=$3 dpi=$4
  client_origin "$wid" "$shot" "${design_w:--}" || return 1
  frame_w=$((2 * frame_left))
  frame_h=$((frame_top + frame_bottom))
  if [ -z "$design_w" ]; then
    # What a 1340 x 940 window keeps inside its frame alone: the menu and
    # status bars come on top of that.
    design_w=$((1340 - frame_w))
    design_h=$((940 - (frame_top - $(menu_height "$shot")) - frame_left))
  fi
  # The scale rule: the DPI over 96, or less so that the window fits.
  scale=$(awk -v d="$dpi" -v sw="$sw" -v sh="$sh" -v fw="$frame_w" -v fh="$frame_h" \
    -v w="$design_w" -v h="$design_h" 'BEGIN {
      s = d / 96; if ((sw - fw) / w < s) s = (sw - fw) / w; if ((sh - fh) / h < s) s = (sh - fh) / h
      printf "%.6f", s }')
  [ "$(pixel_at "$shot" 30 50)" = 27,102,211 ]
}

# A message box of that title is shown; press_in TITLE KEY presses a key in
# it and waits until it is gone.
box_shown() { [ -n "$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)" ]; }
press_in() {
  xdotool windowfocus "$(xdotool search --name "^$1\$" | head -n 1)" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers "$2"
  wait_for 20 sh -c "! xdotool search --name '^$1\$' >/dev/null" || fail "$screen: the box '$1' did not close"
}

# run_screen WIDTH HEIGHT DPI: the journey on one screen.
run_screen() {
  local sw=$1 sh=$2 dpi=$3
  screen="$1x$2-$3dpi"
  local data="$work/data-$screen"
  mkdir -p "$data"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    fail "$screen: cannot set LogPixels"

  local records="$data/TOVIK/Wagewright/records.json"
  launch_program "$(winpath "$exe")" "$(winpath "$data")" "$screen"

  wait_for 60 window_open || fail "$screen: the window did not open"
  local wid
  wid=$(find_window)

  # The whole window, frame included, lies inside the screen, centred. The
  # X server can report the window's first geometry for a moment after it
  # is mapped (the move to its place reaches X after the map on a loaded
  # machine), so the check waits for the place rather than reading it once.
  local X Y WIDTH HEIGHT SCREEN WINDOW wx wy ww wh
  window_placed() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
    local dx=$((wx - (sw - wx - ww))) dy=$((wy - (sh - wy - wh)))
    [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$sw" ] && [ $((wy + wh)) -le "$sh" ] &&
      [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
  }
  wait_for 20 window_placed ||
    fail "$screen: the window ${ww}x$wh at $wx,$wy does not lie inside the ${sw}x$sh screen, centred"
  echo "$screen: window at $wx,$wy size ${ww}x$wh"

  # The client area has the size the scale rule gives, and that scale is
  # less than the DPI asks: these screens are ones the design does not fit.
  local shot="$work/dashboard-$screen.png"
  frame_w=
  frame_h=
  wait_for 30 find_client "$shot" "$sw" "$sh" "$dpi" ||
    fail "$screen: no client area with the brand mark found (see $shot)"
  local cw=$((ww - frame_w)) ch=$((wh - frame_h)) ew eh
  ew=$(px "$design_w")
  eh=$(px "$design_h")
  echo "$screen: frame ${frame_w}x$frame_h (menu and status bars included), client ${cw}x$ch, scale $scale"
  [ $((cw - ew)) -le 1 ] && [ $((ew - cw)) -le 1 ] && [ $((ch - eh)) -le 1 ] && [ $((eh - ch)) -le 1 ] ||
    fail "$screen: client ${cw}x$ch, expected ${ew}x$eh at scale $scale (design ${design_w}x$design_h)"
  # The whole design lies inside that client area: the pages are laid out
  # in the client area of a 1340 x 940 window at 96 DPI on Windows,
  # 1324 x 901, whatever frame this system draws.
  local need_w need_h
  need_w=$(px 1324)
  need_h=$(px 901)
  [ "$need_w" -le "$cw" ] && [ "$need_h" -le "$ch" ] ||
    fail "$screen: the design at scale $scale is ${need_w}x$need_h, more than the client area ${cw}x$ch"
  awk -v s="$scale" -v d="$dpi" 'BEGIN { exit !(s < d / 96) }' ||
    fail "$screen: scale $scale; this screen is meant to be one where the design does not fit at $dpi DPI"

  # The dashboard at the scaled positions.
  expect_shot dashboard 100 600 255,255,255 "sidebar"
  expect_shot dashboard 224 300 236,245,255 "page background"
  expect_shot dashboard 960 30 255,255,255 "header"
  expect_shot dashboard 400 458 235,246,255 "first dashboard card"
  expect_shot dashboard 730 25 27,102,211 "Generate WH-347 button"
  expect_shot dashboard 1010 718 242,248,255 "Fill Test Data button"

  # Fill Test Data: design rectangle (1003, 711) 222 x 38.
  [ ! -e "$records" ] || fail "$screen: records.json exists before Fill Test Data"
  click $((1003 + 111)) $((711 + 19))
  wait_for 20 grep -q '"project-demo"' "$records" ||
    fail "$screen: records.json does not hold the sample after Fill Test Data"
  for id in '"emp1"' '"week-demo"'; do
    grep -q "$id" "$records" || fail "$screen: records.json lacks $id"
  done
  # The saved-projects list box stands where the hint was: its left border.
  expect_edge dashboard_filled 258 750 "saved-projects list"

  # The pages whose lower controls a cut window would hide.
  click 107 317
  expect_shot employees 650 700 27,102,211 "Save Employee button"
  click 107 429
  expect_shot weekly 730 480 27,102,211 "Save Week button"
  # The design's far corner is drawn, as the page's background, inside the
  # client area: nothing of the page is cut at the right or the bottom.
  expect_shot weekly 1323 900 236,245,255 "the design's bottom-right corner"

  # The Timesheet of the sample week (three workers) at this scale: under
  # the worker list a page down, typed and saved with the keyboard; then an
  # hour left unsaved, and closing the window asks about it first.
  click 1284 840
  click 395 804
  expect_shot timesheet 300 790 27,102,211 "Save Hours button"
  xdotool type --delay 60 6.5
  xdotool key --clearmodifiers Tab
  sleep 0.4
  expect_shot timesheet_typed 300 790 27,102,211 "Save Hours button"
  click 345 790
  wait_for 20 box_shown Wagewright || fail "$screen: no box after Save Hours"
  press_in Wagewright Return
  wait_for 20 grep -q '"day1_st": "6.5"' "$records" || fail "$screen: Save Hours did not save the typed hours"
  xdotool type --delay 60 3

  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  wait_for 20 box_shown "Unsaved Hours" || fail "$screen: closing with unsaved hours did not ask"
  import -window root "$work/timesheet_question-$screen.png"
  press_in "Unsaved Hours" n
  wait_for 30 test -s "$work/status" || fail "$screen: the program did not end after Alt+F4"
  grep -q '"day1_ot": "3"' "$records" && fail "$screen: No saved the hours"
  wait "$app_pid"
  local status
  status=$(cat "$work/status")
  [ "$status" -eq 0 ] || fail "$screen: exit status $status, expected 0"
}

# One prefix serves both screens: made once, on the first display.
start_display 1366 768
new_prefix
# Wine draws the window's frame itself instead of leaving it to a window
# manager (there is none): the X window is then the whole window, frame
# included, and the screenshots show it.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 ||
  fail "cannot set Decorated"
run_screen 1366 768 96
stop_screen

start_display 1920 1080
start_server
run_screen 1920 1080 144
stop_screen
echo "wine_window_scaled: passed (screenshots in $work)"
