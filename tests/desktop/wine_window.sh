#!/usr/bin/env bash
# The real window: wagewright.exe under Wine on a virtual X display, with a
# fresh Wine prefix and a fresh data folder, driven as a person would, by
# clicks and typing at the design positions. It checks the dashboard is
# drawn; creates a project, two employees and a week; adds both workers;
# scrolls the weekly page with the mouse wheel over an edit box, a closed
# drop-down (its choice stays) and the worker list; enters hours on the
# worker page, switches tab (a quiet save) and goes back; copies the week;
# types 25 hours for one day and sees the error box; fills in the sample
# records; imports a wage determination text on the first project's Wage
# Rates page (Yes on its preview), adds a worker whose classification is on
# it and validates: that row's rates were filled and compared; types that
# week's hours on its Timesheet with Tab and Enter (the totals follow),
# saves them, has 25 hours in a day refused with the caret back in that
# cell, and is asked about unsaved hours on leaving; adds an electrician
# apprentice to that week, types a ratio of 1:3 on the
# project's Apprentice Ratios page and validates: the apprentice beyond it
# is named with what the hours are short. Then the
# pages that leave the window: the
# Import page leads to the weekly page; the sample week is chosen on the
# Reports page, validated (the report file is checked), saved as PDF through
# the real save dialog twice, the second time over the first file through
# the overwrite prompt (qpdf --check, and the same bytes as the command
# line's pdf of that week); the week is exported as a workbook and the
# project's labour summary saved as PDF from the Reports page (the same
# bytes as the command line's export and labour), and a workbook is imported through the real open
# dialog with Yes; a backup is made, a project added, the backup restored
# after its question (Return keeps the records; Yes restores: the project
# is gone), the safety copy that restore kept is restored (the project is
# back) and then the copy of that restore (gone again); a week marked "No work performed" is saved, Next
# No-Work Week follows it and its validation asks for no workers; "Open
# Data Folder" starts the explorer on the data
# folder, whose path has a space. Closes the window and checks the exit
# status is 0. records.json is checked after every step.
#
#   bash tests/desktop/wine_window.sh path/to/wagewright.exe [path/to/wagewright-cli]
#
# Without the command-line program the comparisons with it are skipped.
# Work files (prefix, data folder, screenshots) go to wine-window/ beside
# the program. Needs Wine, Xvfb, xdotool and ImageMagick.
set -uo pipefail

exe=$(realpath "${1:?usage: wine_window.sh path/to/wagewright.exe [path/to/wagewright-cli]}")
cli=${2:-}
[ -z "$cli" ] || cli=$(realpath "$cli")
src=$(cd "$(dirname "$0")/../.." && pwd)
# The workbook imported through the window (the release check passes the
# one unpacked from the ZIP).
workbook=${WW_SAMPLE_WORKBOOK:-$src/samples/Sample_Weekly_Payroll_Import.xlsx}
work=$(dirname "$exe")/wine-window
rm -rf "$work"
# A space in the data folder's path, as under a user profile named
# "Jo Smith": the explorer must still get it as one argument.
data="$work/user data"
mkdir -p "$data" "$work/out dir"

app_pid=
test_name=wine_window
source "$(dirname "$0")/wine_lib.bash"
source "$(dirname "$0")/wine_steps_findings.bash"
source "$(dirname "$0")/wine_steps_weeks_find.bash"
start_display 1600 1000

new_prefix

# The program's data folder is under the LOCALAPPDATA the batch file sets.
folder="$data/TOVIK/Wagewright"
records="$folder/records.json"
launch_program "$(winpath "$exe")" "$(winpath "$data")"

wait_for 60 window_open
wid=$(find_window)
[ -n "$wid" ] || fail "the window did not open"
# The window is made before its icon is written: the file may come a moment
# after the window is found.
wait_for 30 test -f "$folder/payroll_app.ico" || fail "no payroll_app.ico in the data folder"

# The design's origin on the screen: below the menu bar (without a window
# manager Wine maps the window without a frame of the desktop's).
wait_for 30 client_origin "$wid" "$work/origin.png" || fail "the window's design was not found (see $work/origin.png)"
echo "window $wid at $win_x,$win_y size ${win_w}x$win_h, design at $ox,$oy"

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
has_box() { [ -n "$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)" ]; }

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

# Typing the next worker over the saved one asks before replacing him
# (Cancel keeps both as they are); leaving the page with the change asks
# again, and No lets it go.
type_into 700 228 "Tyler"
click 735 704
wait_for 20 has_box "Replace or Save as New" || fail "no question before replacing Ben Okafor"
shoot replace_question
xdotool windowfocus "$(xdotool search --name '^Replace or Save as New$' | head -n 1)" >/dev/null 2>&1
xdotool key --clearmodifiers Escape
wait_for 20 sh -c "! xdotool search --name '^Replace or Save as New\$' >/dev/null" || fail "the replace question did not close"
click 107 272
wait_for 20 has_box "Unsaved Changes" || fail "no question on leaving the Employees page with a change"
shoot leave_employees
xdotool windowfocus "$(xdotool search --name '^Unsaved Changes$' | head -n 1)" >/dev/null 2>&1
xdotool key --clearmodifiers n
wait_for 20 sh -c "! xdotool search --name '^Unsaved Changes\$' >/dev/null" || fail "the leaving question did not close"
[ "$(count_in_records Tyler)" -eq 0 ] || fail "Tyler was saved"
wait_records '"first_name": "Ben"' 1 "Cancel and No"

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
# Add Worker leaves the page where it was.
page_down
shoot weekly_scrolled
click 1183 509
wait_records '"last_name": "Lopez"' 2 "Add Worker"
click 980 505
xdotool key Down Return
sleep 0.4
click 1183 509
wait_records '"last_name": "Okafor"' 2 "second Add Worker"
# Back to the top: a click in the scroll bar above its thumb.
click 1284 240

# The mouse wheel scrolls the page wherever the pointer is on it (one notch
# is 60 pixels): over an edit box, over a closed drop-down, whose choice
# stays as it was, and over the worker list, whose two rows leave it
# nothing to scroll of its own.
wheel() {  # wheel X Y up|down: one notch with the pointer at the design point
  xdotool mousemove $((ox + $1)) $((oy + $2)) click "$([ "$3" = up ] && echo 4 || echo 5)"
  sleep 0.4
}
shows_at() {  # shows_at NAME X Y R,G,B: a new screenshot shows the colour at the design point
  import -window root "$work/$1.png" && [ "$(pixel "$work/$1.png" "$2" "$3")" = "$4" ]
}
# expect_scrolled NAME X Y WHAT: the primary button's blue comes to the
# design point, for up to 20 seconds.
expect_scrolled() {
  wait_for 20 shows_at "$1" "$2" "$3" 27,102,211 ||
    fail "the page did not scroll with the wheel over $4 (see $work/$1.png)"
}
crop() {  # crop FILE OUT X Y W H: a design rectangle of a screenshot
  convert "$1" -crop "$5x$6+$((ox + $3))+$((oy + $4))" +repage "$2"
}
# Save Week (720, 470) 155 x 40 at offset 0. Over the official's name box:
# it moves up 60.
wheel 400 660 down
expect_scrolled wheel_edit 797 430 "the official's name box"
# Over the closed Final payroll drop-down (720, 340 - 60): the page moves
# another 60, and the drop-down still shows "No".
crop "$work/wheel_edit.png" "$work/final_before.png" 724 284 180 22
wheel 800 295 down
expect_scrolled wheel_combo 797 370 "the closed Final payroll drop-down"
crop "$work/wheel_combo.png" "$work/final_after.png" 724 224 180 22
changed=$(compare -metric AE "$work/final_before.png" "$work/final_after.png" null: 2>&1)
[ "$changed" = 0 ] || fail "the wheel changed the closed Final payroll drop-down ($changed pixels, see $work/wheel_combo.png)"
# Over the worker list at the page's end (offset 495): up 60, which brings
# "Save WH-347 Report as PDF" (862, 1160) 386 x 42 to 725.
page_down
wheel 400 600 up
expect_scrolled wheel_list 1200 745 "the worker list"
# Back to the top, over the page's background.
for _ in 1 2 3 4 5 6 7 8; do wheel 224 300 up; done
expect_scrolled wheel_top 730 480 "the page's background"

# The first worker on the worker page: hours, then the pay tab. Choosing
# the row leaves the page where it was.
page_down
click 400 480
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

# Leaving the page with the refused 25 still typed asks first; No leaves
# it unsaved.
click 107 166
wait_for 20 has_box "Unsaved Changes" || fail "no question on leaving the worker page with a change"
shoot leave_question
xdotool windowfocus "$(xdotool search --name '^Unsaved Changes$' | head -n 1)" >/dev/null 2>&1
xdotool key --clearmodifiers n
wait_for 20 sh -c "! xdotool search --name '^Unsaved Changes\$' >/dev/null" || fail "the question did not close"
[ "$(count_in_records '"day1_st": "25"')" -eq 0 ] || fail "25 hours were saved"

# Fill Test Data: design rectangle (1003, 711) 222 x 38, on the dashboard.
xdotool mousemove $((ox + 1003 + 111)) $((oy + 711 + 19)) click 1
wait_for 20 grep -q '"project-demo"' "$records" || fail "records.json does not hold the sample after Fill Test Data"
for id in '"emp1"' '"week-demo"' '"Harbor Pump Station"'; do
  grep -q "$id" "$records" || fail "records.json lacks $id"
done
sleep 1
import -window root "$work/dashboard_filled.png" || fail "dashboard screenshot failed"
# The saved-projects list stands where the hint was (a white list box).
expect_pixel "$work/dashboard_filled.png" 600 770 255,255,255 "saved-projects list"

# --- the pages that leave the window ---

# answer NAME WHAT [KEY]: presses Return (or KEY: y for a box's Yes) in the
# narrowest window of that title (a message box rather than the dialog
# behind it), Return on its default button (OK, Yes; No for a restore), and
# waits until that window is gone.
answering=
window_gone() { ! xdotool search --name '.' 2>/dev/null | grep -qx "$answering"; }
answer() {
  local w width best=
  for w in $(xdotool search --name "^$1\$" 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
    [ -n "$width" ] || continue
    if [ -z "$best" ] || [ "$width" -lt "$best" ]; then
      best=$width
      answering=$w
    fi
  done
  [ -n "$best" ] || fail "$2: no window '$1' to answer"
  xdotool windowfocus "$answering" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers "${3:-Return}"
  wait_for 60 window_gone || fail "$2: the window '$1' did not close"
}
starts_with() { LC_ALL=C cmp -s -n "${#2}" "$1" <(printf '%s' "$2"); }
# week_entries ENDING: the number of worker rows of that week in records.json.
week_entries() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
print(sum(len(w.get("entries") or []) for w in d["weeks"] if w.get("ending") == sys.argv[2]))' "$records" "$1"
}

# Wage Rates of the first project (chosen by itself), from the Projects
# page: the WD text through the open dialog, Yes on the preview of its rows.
click 107 272
click 511 689
shoot rates_empty
click 405 770
choose_file "Import Wage Determination" "$src/tests/fixtures/wd/AZ20240039-mod7.txt" "Import Wage Determination"
wait_window "Review Wage Rates Import" "the wage rates preview"
shoot rates_preview
answer "Review Wage Rates Import" "the wage rates preview"
wait_window Wagewright "the wage rates import's completion"
answer Wagewright "the wage rates import's completion"
wait_records '"rate_id": "IRON0075-012"' 1 "Import Wage Determination"
wait_records '"rate_id": "SUAZ2019-002"' 10 "Import Wage Determination"
shoot rates_imported

# An electrician, added to the first week (chosen by itself): the rates
# come from the table, and Validate compares them (no "rates not entered"
# for the row). The drop-down is sorted by last name: he is the fourth.
click 107 317
click 345 689
type_into 700 228 "Cy"
type_into 980 228 "Ode"
type_into 980 312 "Electrician"
type_into 980 396 "40"
click 735 704
wait_records '"last_name": "Ode"' 1 "Save Employee (electrician)"
click 107 429
page_down
click 980 505
xdotool key Home Down Down Down Return  # by last name: Demo, Example, Lopez, Ode
sleep 0.4
click 1183 509
wait_records '"last_name": "Ode"' 2 "Add Worker (electrician)"
wait_records '"required_basic_rate": "36.56"' 1 "the required basic rate filled from the wage rates"
# The new row is selected, the page where it was: its Benefits tab names
# the rates' source.
click 981 593
click 807 243
shoot worker_rates_note
click 645 798
page_down
click 1179 687
close_findings "Validate Payroll (wage rates)" rates_validate_box
report="$folder/Last_Validation_Report.txt"
grep -q 'Row 3 (Cy Ode)' "$report" || fail "the validation report does not name the electrician's row"
! grep -q 'Row 3 (Cy Ode): applicable basic/fringe prevailing rates not entered' "$report" ||
  fail "the electrician's rates were not compared"
grep -q 'Row 2 (Ben Okafor): classification "Laborer" is not on the project' "$report" ||
  fail "the review does not say the laborer is not on the wage determination"

# The Timesheet of that week, now three workers ("Open Timesheet" under the
# worker list, the page scrolled a page down): hours typed with Tab and
# Enter only, the day totals follow before anything is saved, Save Hours
# writes them; 25 hours in a day is refused and the caret goes back to that
# cell; leaving with unsaved hours asks first (Cancel stays, No leaves).
stored() {  # stored ROW KEY: that box of the week ending 2026-12-18 in records.json
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
w = [w for w in d["weeks"] if w.get("ending") == "2026-12-18"][0]
print(w["entries"][int(sys.argv[2]) - 1].get(sys.argv[3], ""))' "$records" "$1" "$2"
}
stored_is() { [ "$(stored "$1" "$2")" = "$3" ]; }
expect_stored() {  # expect_stored ROW KEY VALUE WHAT
  wait_for 20 stored_is "$1" "$2" "$3" || fail "$4: row $1 $2 is '$(stored "$1" "$2")', expected '$3'"
}
keys() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.3; }
typed() { xdotool type --delay 60 "$1"; sleep 0.3; }
click 395 804
shoot timesheet_open
crop "$work/timesheet_open.png" "$work/totals_before.png" 518 330 724 28
typed 9; keys Tab; typed 1; keys Tab; typed 8; keys Return
typed 6; keys Return; typed 7.5; keys Return; typed 2; keys Tab
shoot timesheet_typed
crop "$work/timesheet_typed.png" "$work/totals_typed.png" 518 330 724 28
changed=$(compare -metric AE "$work/totals_before.png" "$work/totals_typed.png" null: 2>&1)
[ "$changed" != 0 ] || fail "the Timesheet's day totals did not follow the typing (see $work/timesheet_typed.png)"
stored_is 1 day1_st 8 || fail "the Timesheet saved before Save Hours"
click 345 790
wait_window Wagewright "Save Hours"
answer Wagewright "Save Hours"
expect_stored 1 day1_st 9 "Save Hours"
expect_stored 1 day1_ot 1 "Save Hours"
expect_stored 1 day2_st 8 "Save Hours"
expect_stored 2 day2_st 6 "Save Hours"
expect_stored 3 day2_st 7.5 "Save Hours"
expect_stored 1 day2_ot 2 "Save Hours"
shoot timesheet_saved
# The active cell is Monday's straight time of row 1: 25 there, two cells
# on, Save Hours.
typed 25; keys Tab Tab
click 345 790
wait_window Wagewright "25 hours on the Timesheet"
shoot timesheet_refused
answer Wagewright "25 hours on the Timesheet"
stored_is 1 day3_st 0 || fail "25 hours were saved from the Timesheet"
typed 5
click 345 790
wait_window Wagewright "Save Hours after the refusal"
answer Wagewright "Save Hours after the refusal"
expect_stored 1 day3_st 5 "the caret back in the refused cell"
expect_stored 1 day4_st 0 "the cell the caret had left"
source "$(dirname "$0")/wine_steps_pay_grid.bash" && pay_grid_steps  # the Pay view of the same week
typed 3
shoot timesheet_unsaved
click 107 166
wait_window "Unsaved Hours" "leaving the Timesheet by the sidebar"
shoot timesheet_leave_question
xdotool windowfocus "$(xdotool search --name '^Unsaved Hours$' | head -n 1)" >/dev/null 2>&1
keys Escape
wait_for 20 no_window "Unsaved Hours" || fail "Cancel did not close the unsaved-hours question"
click 575 790
wait_window "Unsaved Hours" "Back to Weekly Payroll from the Timesheet"
xdotool windowfocus "$(xdotool search --name '^Unsaved Hours$' | head -n 1)" >/dev/null 2>&1
keys n
wait_for 20 no_window "Unsaved Hours" || fail "No did not close the unsaved-hours question"
shoot timesheet_left
stored_is 1 day3_st 5 || fail "Don't Save saved the Timesheet"
click 107 166  # back to the dashboard

# An electrician apprentice on Sunday 12/13 (the worker page's day 2) beside
# Cy Ode, whose worker type was left empty (so no journeyworker is counted),
# and the ratio 1:3 typed on the first project's Apprentice Ratios page
# (from Wage Rates): Validate names the apprentice beyond it with what the
# wage rates' journeyworker rate says is short.
click 107 317
click 345 689
type_into 700 228 "Dee"
type_into 980 228 "Quinn"
type_into 980 312 "Electrician Apprentice"
click 700 396  # the worker type is a drop-down
xdotool key R Return
type_into 980 396 "24"
shoot employee_apprentice_form
click 735 704
wait_records '"last_name": "Quinn"' 1 "Save Employee (apprentice)"
click 107 429
page_down
click 980 505
xdotool key D Return  # Dee Quinn, the only name starting with D
sleep 0.4
click 1183 509
wait_records '"last_name": "Quinn"' 2 "Add Worker (apprentice)"
# The new row is selected, the page where it was.
click 981 593
type_into 480 393 "8"
click 645 798
expect_stored 4 day2_st 8 "the apprentice's Sunday"
click 107 272
click 511 689
click 890 770
type_into 1000 248 "Electrician"
type_into 1000 328 "1:3"
click 958 564
wait_window Wagewright "Save Ratio"
shoot ratio_saved
answer Wagewright "Save Ratio"
wait_records '"ratio": "1:3"' 1 "Save Ratio"
click 107 429
page_down
click 1179 687
close_findings "Validate Payroll (apprentice ratio)"
grep -qF -- "- Su 12/13, Electrician: 1 apprentice worked beside 0 journeyworkers; the ratio 1:3 allows 0. Hours of an \
apprentice beyond the ratio are owed the journeyworker rate \$36.56 + \$15.16: Dee Quinn 8.00 h, \$221.76 short. \
Counted beyond the ratio: the apprentice with the lowest basic rate that day." "$report" ||
  fail "the validation report does not name the apprentice beyond the ratio (see $report)"
click 107 166

# The Import page: the dashboard's "Import Excel / CSV" shortcut, then its
# button to the weekly page.
click 1070 616
shoot import_page
click 370 380
# The page is built and painted in its own time on a loaded machine: shot
# again until the button shows as active.
weekly_active() { shoot import_to_weekly && [ "$(pixel "$work/import_to_weekly.png" 170 418)" = 212,232,254 ]; }
wait_for 20 weekly_active ||
  expect_pixel "$work/import_to_weekly.png" 170 418 212,232,254 "active Weekly Payroll button"

# Reports: the first week is chosen by itself; the sample week, the third,
# is chosen by a click on its row. The row height is read from the
# screenshot: the run of the selection colour under the list's top edge.
click 107 474
shoot reports
expect_pixel "$work/reports.png" 1050 247 27,102,211 "Save Selected Report as PDF button"
rows=$(convert "$work/reports.png" -crop "1x60+$((ox + 860))+$((oy + 198))" -depth 8 txt:- |
  awk 'NR > 1 { c[NR - 2] = $2 }
       END { want = c[5]; for (i = 0; i < 60; i++) if (c[i] == want) { if (top == "") top = i; n++ }
             print top, n }')
read -r row_top row_h <<<"$rows"
[ -n "$row_h" ] && [ "$row_h" -ge 12 ] && [ "$row_h" -le 40 ] ||
  fail "could not read the reports list's row height (got '$rows', see $work/reports.png)"
click 860 $((198 + row_top + row_h * 2 + row_h / 2))
shoot reports_sample
expect_pixel "$work/reports_sample.png" 860 $((198 + row_top + row_h / 2)) 255,255,255 "first row no longer selected"

# Validate Payroll on the weekly page, which shows the same week.
click 107 429
page_down
click 1179 687
close_findings "Validate Payroll" validate_box
report="$folder/Last_Validation_Report.txt"
starts_with "$report" $'Wagewright v3.1 - Payroll Validation\r\nProject: Example Library Renovation (Sample)\r\nWeek ending: 2026-10-23\r\n\r\nREVIEW THESE ITEMS:\r\n' ||
  fail "Last_Validation_Report.txt is not the sample week's checklist"
if [ -n "$cli" ]; then
  # The command line's check of the same records gives the same checklist.
  mkdir -p "$work/cli data"
  cp "$records" "$work/cli data/records.json"
  "$cli" --data "$work/cli data" check week-demo >"$work/cli_check.txt" ||
    fail "wagewright-cli check refused the sample week"
  diff <(tr -d '\r' <"$report") "$work/cli_check.txt" >"$work/check.diff" ||
    fail "the window's checklist differs from the command line's (see $work/check.diff)"
fi
findings_steps

# Save WH-347 Report as PDF through the save dialog; ".pdf" comes from the
# dialog's default extension.
pdf="$work/out dir/sample week.pdf"
click 1055 781
choose_file "Save WH-347 PDF" "$work/out dir/sample week" "Save WH-347 Report as PDF"
wait_window Wagewright "Save WH-347 Report as PDF"
answer Wagewright "Save WH-347 Report as PDF"
starts_with "$pdf" "%PDF-" || fail "no PDF at $pdf"
qpdf --check "$pdf" >"$work/qpdf.log" 2>&1 || fail "qpdf --check failed (see $work/qpdf.log)"
cp "$pdf" "$work/first.pdf"
# Again over the same file: the dialog asks before replacing it, and the
# file is written only after Yes.
printf 'an earlier file' >"$pdf"
click 1055 781
choose_file "Save WH-347 PDF" "$pdf" "second save"
wait_window "Save WH-347 PDF" "the overwrite prompt" 2
shoot overwrite_prompt
[ "$(cat "$pdf")" = "an earlier file" ] || fail "the file was replaced before the overwrite prompt was answered"
answer "Save WH-347 PDF" "the overwrite prompt"
wait_window Wagewright "second save"
answer Wagewright "second save"
cmp -s "$pdf" "$work/first.pdf" || fail "the second save did not write the same document"
if [ -n "$cli" ]; then
  "$cli" --data "$work/cli data" pdf week-demo -o "$work/cli.pdf" >/dev/null ||
    fail "wagewright-cli pdf refused the sample week"
  cmp "$pdf" "$work/cli.pdf" || fail "the window's PDF differs from the command line's"
fi
source "$(dirname "$0")/wine_steps_taborder.bash" && taborder_steps  # suggested name, Tab, focus

# Reports: Export Week as Excel / CSV through the save dialog (".xlsx" from
# its default extension), then the Labour Summary of the sample project as
# PDF; both the same bytes as the command line's. Then back to the weekly
# page, scrolled as before.
click 107 474
shoot reports_files
sheet="$work/out dir/sample week.xlsx"
click 1050 506
choose_file "Export Week" "$work/out dir/sample week" "Export Week as Excel / CSV"
wait_window Wagewright "Export Week as Excel / CSV"
answer Wagewright "Export Week as Excel / CSV"
starts_with "$sheet" "PK" || fail "no workbook at $sheet"
labour="$work/out dir/labour summary.pdf"
click 982 696
choose_file "Save Labor Summary" "$work/out dir/labour summary" "Labor Summary"
wait_window Wagewright "Labour Summary"
answer Wagewright "Labour Summary"
starts_with "$labour" "%PDF-" || fail "no labour summary at $labour"
qpdf --check "$labour" >"$work/qpdf_labour.log" 2>&1 || fail "qpdf --check of the labour summary failed"
if [ -n "$cli" ]; then
  cp "$records" "$work/cli data/records.json"
  "$cli" --data "$work/cli data" export week-demo -o "$work/cli.xlsx" >/dev/null ||
    fail "wagewright-cli export refused the sample week"
  cmp "$sheet" "$work/cli.xlsx" || fail "the window's workbook differs from the command line's"
  "$cli" --data "$work/cli data" labour project-demo -o "$work/cli_labour.pdf" >/dev/null ||
    fail "wagewright-cli labour refused the sample project"
  cmp "$labour" "$work/cli_labour.pdf" || fail "the window's labour summary differs from the command line's"
fi
source "$src/tests/desktop/wine_steps_backwages_window.bash" && backwages_window_steps
click 107 429
page_down

# Import Excel / CSV: the sample workbook through the open dialog, Yes.
[ "$(week_entries 2026-10-23)" -eq 3 ] || fail "the sample week should hold 3 workers before the import"
click 981 687
choose_file "Import Worksheet" "$workbook" "Import Excel / CSV"
wait_window "Review Payroll Import" "the import preview"
shoot import_preview
answer "Review Payroll Import" "the import preview"
wait_window Wagewright "the import's completion"
answer Wagewright "the import's completion"
has_rows() { [ "$(week_entries 2026-10-23)" -eq 9 ]; }
wait_for 20 has_rows || fail "the sample week holds $(week_entries 2026-10-23) workers after the import, expected 9"
shoot weekly_imported

# Backup, a new project, restore: the project is gone.
backup="$work/out dir/records backup.json"
click 107 586
shoot backup_page
expect_pixel "$work/backup_page.png" 850 262 242,248,255 "Open Data Folder button"
click 370 270
choose_file "Create Backup" "$work/out dir/records backup" "Create Backup File"
wait_window Wagewright "Create Backup File"
answer Wagewright "Create Backup File"
cmp -s "$backup" "$records" || fail "the backup file is not a copy of records.json"
click 107 272
click 345 689
type_into 700 255 "Added After The Backup"
click 701 710
wait_records '"name": "Added After The Backup"' 1 "Save Project after the backup"
click 107 586
# The restore asks first, No its default: Return keeps the records.
click 610 270
choose_file "Restore Backup" "$backup" "Restore Backup File"
wait_window "Restore Backup File" "the restore's question"
shoot restore_question
answer "Restore Backup File" "the restore's question, Return"
sleep 1
box_open && fail "Return on the restore's question restored"
wait_records '"name": "Added After The Backup"' 1 "No on the restore's question"
click 610 270
choose_file "Restore Backup" "$backup" "Restore Backup File"
wait_window "Restore Backup File" "the restore's question"
answer "Restore Backup File" "the restore's question, Yes" y
wait_window Wagewright "Restore Backup File"
shoot restored
answer Wagewright "Restore Backup File"
wait_records '"name": "Added After The Backup"' 0 "Restore Backup File"
cmp -s "$backup" "$records" || fail "records.json after the restore is not the backup"

# The restore kept what it replaced as a safety copy, listed first on the
# page: Restore Safety Copy brings the project back, and restoring the copy
# that this restore kept undoes it again (the records are the backup's).
shoot safety_copies
click 500 408
click 1060 446
wait_window "Restore Safety Copy" "the safety copy's question"
shoot safety_copy_question
answer "Restore Safety Copy" "the safety copy's question, Yes" y
wait_window Wagewright "Restore Safety Copy"
answer Wagewright "Restore Safety Copy"
wait_records '"name": "Added After The Backup"' 1 "Restore Safety Copy"
shoot safety_copy_restored
click 500 408
click 1060 446
wait_window "Restore Safety Copy" "the safety copy's question"
answer "Restore Safety Copy" "the safety copy's question, Yes" y
wait_window Wagewright "Restore Safety Copy"
answer Wagewright "Restore Safety Copy"
wait_records '"name": "Added After The Backup"' 0 "Restore Safety Copy of the restore"
cmp -s "$backup" "$records" || fail "records.json after undoing the safety copy's restore is not the backup"

# A week without work: a new week of the first project marked "No work
# performed" in its drop-down (opened by a click, moved with the arrow key)
# and saved without workers; then Next No-Work Week. Validate of that week
# does not ask for workers.
click 107 429
click 342 490
type_into 800 269 "1/1/2027"  # a date as typed, stored as 2027-01-01
type_into 990 269 "9"
click 815 439
xdotool key Down Return
sleep 0.4
shoot weekly_no_work_marked
click 797 490
wait_records '"no_work": true' 1 "Save Week marked No work performed"
wait_records '"ending": "2027-01-01"' 1 "Save Week marked No work performed"
click 523 537
wait_records '"no_work": true' 2 "Next No-Work Week"
wait_records '"ending": "2027-01-08"' 1 "Next No-Work Week"
shoot weekly_next_no_work
page_down
click 1179 687
close_findings "Validate Payroll of a no-work week" validate_no_work
starts_with "$report" $'Wagewright v3.1 - Payroll Validation\r\nProject: Harbor Pump Station\r\nWeek ending: 2027-01-08\r\n' ||
  fail "Last_Validation_Report.txt is not the no-work week's checklist"
! grep -q "No workers" "$report" || fail "the no-work week's checklist asks for workers"
click 107 586  # back to the backup page
weeks_find_steps
click 107 586

# Open Data Folder: the explorer starts on the data folder, space and all,
# and shows it (its window is titled with the folder's name).
click 850 270
explorer_pid() {
  ps -eo pid=,args= | grep -F "explorer.exe $(winpath "$folder")" | grep -v grep | awk '{print $1}' | head -n 1
}
explorer_started() { [ -n "$(explorer_pid)" ]; }
wait_for 60 explorer_started || fail "Open Data Folder: no explorer.exe on $(winpath "$folder")"
wait_window Wagewright "the explorer on the data folder"
shoot explorer
kill "$(explorer_pid)" 2>/dev/null
wait_for 20 no_window Wagewright || fail "the explorer's window did not close"
# The keyboard focus was the explorer's: a click on the page's background
# gives it back to the window.
click 224 300

source "$src/tests/desktop/wine_steps_frame.bash" && frame_keyboard_week

# Close the window as the user would; the program must end with status 0.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
wait_for 30 test -s "$work/status" || fail "the program did not end after Alt+F4"
wait "$app_pid"
app_pid=
status=$(cat "$work/status")
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "wine_window: passed (screenshots in $work)"
