#!/usr/bin/env bash
# How fast the window answers with years of records: wagewright.exe under
# Wine on a virtual X display, with the store of bench_store (2,600 weeks of
# 25 workers, 82 MB, its third week grown to 300 workers, the most a week
# takes) in its data folder,
# driven by clicks at the design positions (and keys on the 300-worker
# week's Timesheet and its Pay view) through the weekly job and then the other pages (the
# Backup & Restore page with the 19 safety copies of the store that are the
# most ever kept; the day's first save makes one more). Each
# action is timed from the click to the last change of the screen once it
# shows the action's result (bench/window_probe.py), and the figures are
# printed as a table; nothing is asserted about them. Among them: a key
# typed in the Employees search, a project chosen in the weekly page's
# Project filter, Add Last Week's Crew and Reports with the filter kept.
#
#   bash bench/window.sh path/to/wagewright.exe path/to/bench_store [ROUNDS]
#
# ROUNDS (default 1) runs the journey that many times on fresh copies of the
# store. Work files (prefix, data folder, screenshots) go to bench-window/
# beside the program. Needs Wine, Xvfb, xdotool and ImageMagick.
set -uo pipefail

exe=$(realpath "${1:?usage: window.sh path/to/wagewright.exe path/to/bench_store [ROUNDS]}")
bench_store=$(realpath "${2:?usage: window.sh path/to/wagewright.exe path/to/bench_store [ROUNDS]}")
rounds=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$exe")/bench-window
rm -rf "$work"
mkdir -p "$work"

app_pid=
test_name=bench_window
source "$here/../tests/desktop/wine_lib.bash"
source "$here/../tests/desktop/wine_steps_findings.bash"

data="$work/data"
folder="$data/TOVIK/Wagewright"
mkdir -p "$folder" "$work/store"
echo "writing the store..."
"$bench_store" --write-records="$work/store" >/dev/null || fail "bench_store could not write the store"
echo "records.json: $(($(stat -c %s "$work/store/records.json") / 1000000)) MB"

start_display 1600 1000
new_prefix

ox=0
oy=0
blue=27,102,211
white=255,255,255
pixel() {  # pixel FILE X Y -> r,g,b of the design point (X, Y)
  convert "$1" -format "%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.r)],%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.g)],%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.b)]" info:
}
shoot() { import -window root "$work/$1.png" || fail "screenshot $1 failed"; }
shows() { shoot "$1" && [ "$(pixel "$work/$1.png" "$2" "$3")" = "$4" ]; }
box_open() { [ -n "$(xdotool search --name '^Wagewright$' 2>/dev/null | head -n 1)" ]; }
no_box() { ! box_open; }
close_box() {
  xdotool windowfocus "$(xdotool search --name '^Wagewright$' | head -n 1)" >/dev/null 2>&1
  sleep 0.2
  xdotool key --clearmodifiers Return
  wait_for 30 no_box || fail "the message box did not close"
  sleep 0.5
}

declare -A total count
order=()
# measure NAME X Y [window_probe options]: clicks the design point and
# records how long the window took. X "key" presses the key named Y instead.
measure() {
  local name=$1 x=$2 y=$3 ms
  shift 3
  local probe=()
  [ "$x" = key ] && probe+=(--key "$y")
  while [ $# -gt 0 ]; do
    case $1 in
      --expect)
        local e
        IFS=, read -r -a e <<<"$2"
        probe+=(--expect "$((ox + e[0])),$((oy + e[1])),${e[2]},${e[3]},${e[4]}")
        shift 2
        ;;
      *) probe+=("$1"); shift ;;
    esac
  done
  local at=()
  [ "$x" = key ] || at=("$((ox + x))" "$((oy + y))")
  ms=$(python3 "$here/window_probe.py" "${at[@]}" "${probe[@]}") ||
    { shoot "failed"; fail "$name: the window did not show the result (see $work/failed.png)"; }
  printf '  %-34s %7d ms\n' "$name" "$ms"
  [ -n "${count[$name]:-}" ] || order+=("$name")
  total[$name]=$((${total[$name]:-0} + ms))
  count[$name]=$((${count[$name]:-0} + 1))
}
click() {  # click X Y: an unmeasured step
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
  sleep 0.5
}

# As many safety copies of the store as are ever kept (14 days' and 5
# restores'), for the Backup & Restore page: named as the program names
# them, each the store's bytes (links to one file: the page reads only the
# folder, never a copy).
counts=$(python3 -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
print(*(len(d[k]) for k in ("projects", "employees", "weeks")))' "$work/store/records.json")
read -r projects employees weeks <<<"$counts"
safety_copies() {
  local copies="$folder/Safety Copies" i name
  rm -rf "$copies"
  mkdir -p "$copies"
  for i in $(seq 1 19); do
    if [ "$i" -le 14 ]; then
      name="$(date -d "-$i day" +%F) 08-00-00 first save of the day"
    else
      name="$(date -d "-$((i - 14)) day" +%F) 12-00-00 before restore"
    fi
    name="$name, $projects projects, $employees employees, $weeks weeks.json"
    ln "$work/store/records.json" "$copies/$name" 2>/dev/null || cp "$work/store/records.json" "$copies/$name"
  done
}

journey() {
  cp "$work/store/records.json" "$folder/records.json"
  safety_copies
  launch_program "$(winpath "$exe")" "$(winpath "$data")"
  local t0=$SECONDS
  wait_for 120 window_open || fail "the window did not open"
  local wid
  wid=$(find_window)
  wait_for 120 client_origin "$wid" "$work/origin.png" || fail "the window's design was not found"
  wait_for 120 shows dashboard 30 50 "$blue" || fail "the dashboard was not drawn"
  echo "  window drawn after about $((SECONDS - t0)) s"

  measure "open Weekly Payroll" 107 429 --expect "730,480,$blue"
  # The week list's rows: the first is selected; the run of its colour
  # down the list's right part gives the row's top and height.
  shoot weekly
  local rows row_top row_h sel
  rows=$(convert "$work/weekly.png" -crop "1x60+$((ox + 640))+$((oy + 231))" -depth 8 txt:- |
    awk 'NR > 1 { c[NR - 2] = $2 }
         END { want = c[5]; for (i = 0; i < 60; i++) if (c[i] == want) { if (top == "") top = i; n++ }
               print top, n }')
  read -r row_top row_h <<<"$rows"
  [ -n "$row_h" ] && [ "$row_h" -ge 12 ] && [ "$row_h" -le 40 ] || fail "no row height in the week list ('$rows')"
  sel=$(pixel "$work/weekly.png" 640 $((231 + row_top + row_h / 2)))
  row_y() { echo $((231 + row_top + row_h * $1 + row_h / 2)); }

  measure "choose a week" 640 "$(row_y 1)" --expect "640,$(row_y 1),$sel" --expect "640,$(row_y 0),$white"
  measure "open the 300-worker week" 640 "$(row_y 2)" --expect "640,$(row_y 2),$sel" --expect "640,$(row_y 1),$white"
  # Its Timesheet (under the worker list, a page down): opened, then the
  # active cell moved by the keys. The active day's heading is blue-tinted:
  # Saturday's at (521, 228), Sunday's at (603, 228).
  click 1284 840
  local tint=212,232,254
  # The active cell's caret blinks: --caret leaves it out of the timing.
  measure "open the Timesheet (300 rows)" 395 804 --expect "300,790,$blue" --expect "521,228,$tint" --caret
  measure "Timesheet: Tab to the next cell" key Tab --expect "521,228,$tint" --caret
  measure "Timesheet: Tab to the next day" key Tab --expect "603,228,$tint" --expect "521,228,235,246,255" --caret
  measure "Timesheet: Enter, a row down" key Return --expect "603,228,$tint" --caret
  measure "Timesheet: Page Down, 18 rows on" key Next --expect "603,228,$tint" --caret
  # Its Pay view: the first pay column's heading tinted, Sunday's place
  # (640, 228) not; copied amounts and Save Pay answer with a box. The
  # week is its project's first: the copy looks through the project's
  # weeks and finds none before it. An amount typed, and Save Pay saves
  # the store with it: the day's first save, which keeps a safety copy
  # first; then another amount and the save as any later one.
  measure "Timesheet: open the Pay view" 1192 183 --expect "521,228,$tint" --expect "640,228,235,246,255" --caret
  measure "Pay: Tab to the next cell" key Tab --expect "640,228,$tint" --caret
  measure "Pay: Copy last week's amounts" 845 790 --box
  close_box
  xdotool type --delay 60 5
  sleep 0.5
  measure "Pay: Save Pay (300 rows)" 345 790 --box
  close_box
  xdotool type --delay 60 6
  sleep 0.5
  measure "Pay: Save Pay again" 345 790 --box
  close_box
  measure "Timesheet: back to the Hours view" 1082 183 --expect "521,228,$tint" --expect "640,228,235,246,255" --caret
  measure "Timesheet: back to Weekly Payroll" 575 790 --expect "730,480,$blue"
  measure "open Reports" 107 474 --expect "1050,247,$blue"
  measure "open Weekly Payroll" 107 429 --expect "730,480,$blue"
  # The rest of the job on the second week: the 300-worker one is full.
  measure "choose a week" 640 "$(row_y 1)" --expect "640,$(row_y 1),$sel" --expect "640,$(row_y 2),$white"
  measure "scroll a page down" 1284 840 --expect "730,480,$white"
  # Add Worker and a worker row chosen leave the page where it is (a page
  # down): the blue of "Save WH-347 Report as PDF" stays in sight.
  measure "Add Worker" 1183 509 --expect "880,781,$blue"
  # The first worker, then its page.
  click 400 $((871 - 400 + 10))
  # The worker page has no blue where "Save WH-347 Report as PDF" was.
  measure "open a worker (Edit Selected Worker)" 981 593 --expect "1055,781,$white"
  measure "save a worker's details" 390 798 --box
  close_box
  measure "back to Weekly Payroll" 645 798 --expect "730,480,$blue"
  measure "Copy Next Week" 523 490 --expect "640,$(row_y 1),$white" --expect "730,480,$blue"
  click 1284 840
  measure "Validate" 1179 687 --window "Validation "
  close_findings "Validate"
  # The other pages, from the sidebar: its chosen entry is tinted.
  measure "open Dashboard" 107 166 --expect "150,166,$tint"
  measure "open Projects" 107 272 --expect "150,272,$tint" --expect "150,166,$white"
  # Where Wage Rates lists its rates, Projects has its Save button.
  measure "open Wage Rates" 511 689 --expect "700,709,$white"
  measure "open Employees" 107 317 --expect "150,317,$tint"
  # The list by name and its search beside New Employee, a key at a time.
  click 538 689
  measure "Employees: search, a key typed" key l --caret
  measure "Employees: search, a second key" key o --caret
  measure "Employees: search, a key erased" key BackSpace --caret
  # The Project filter (right of the week list's heading): a project's
  # weeks newest first, then Add Last Week's Crew on its newest week,
  # whose crew is there already (the answer is a box), then Reports with
  # the filter kept.
  measure "open Weekly Payroll" 107 429 --expect "730,480,$blue"
  # A row of the open drop-down reached with a key is chosen at once.
  click 850 212
  measure "Project filter: a project chosen" key Down --expect "730,480,$blue" --caret
  click 1284 840
  measure "Add Last Week's Crew" 985 549 --box
  close_box
  measure "open Reports (filtered)" 107 474 --expect "1050,247,$blue"
  measure "open Backup & Restore" 107 586 --expect "150,580,$tint"
  shoot journey_end

  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  wait_for 60 test -s "$work/status" || fail "the program did not end after Alt+F4"
  wait "$app_pid"
  app_pid=
}

for round in $(seq 1 "$rounds"); do
  echo "round $round"
  journey
done
echo
echo "mean of $rounds round(s), click to page drawn:"
for name in "${order[@]}"; do
  printf '  %-34s %7d ms\n' "$name" $((total[$name] / count[$name]))
done
