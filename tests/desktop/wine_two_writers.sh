#!/usr/bin/env bash
# Two Wagewright processes on one data folder, for real: wagewright.exe and
# wagewright-cli.exe under one Wine, on a virtual X display. The command
# line makes a project; the window opens on it; while the name is being
# edited in the window, the command line adds a second project. The
# window's Save is refused with the message box, records.json keeps the
# command line's project, and after the box is dismissed the window shows
# the records as they are: saving the project again changes it and keeps
# the command line's. Then the command line adds a third project, and the
# window's Create Backup File reads the records again, says so, and writes
# the backup with that project in it. The window is closed with status 0.
#
#   bash tests/desktop/wine_two_writers.sh path/to/wagewright.exe path/to/wagewright-cli.exe
#
# Work files (prefix, data folder, screenshots, the program's log) go to
# wine-two-writers/ beside the program. Needs Wine, Xvfb, xdotool and
# ImageMagick.
set -uo pipefail

usage="usage: wine_two_writers.sh path/to/wagewright.exe path/to/wagewright-cli.exe"
exe=$(realpath "${1:?$usage}")
cli=$(realpath "${2:?$usage}")
work=$(dirname "$exe")/wine-two-writers
rm -rf "$work"
data="$work/data"
mkdir -p "$data"

test_name=wine_two_writers
source "$(dirname "$0")/wine_lib.bash"
start_display 1600 1000
new_prefix

folder="$data/TOVIK/Wagewright"
records="$folder/records.json"
ww_cli() { wine "$cli" --data "$(winpath "$folder")" "$@" 2>>"$work/cli.err"; }

count_in_records() { grep -oF -- "$1" "$records" 2>/dev/null | wc -l; }
expect_count() {  # expect_count TEXT COUNT WHAT
  [ "$(count_in_records "$1")" -eq "$2" ] ||
    fail "$3: records.json holds '$1' $(count_in_records "$1") times, expected $2"
}

ww_cli project add name="Harbor Pump Station" number=HP-1 >/dev/null ||
  fail "the command line could not make the first project (see $work/cli.err)"
expect_count '"name": "Harbor Pump Station"' 1 "the first project"

# The window reads LOCALAPPDATA from its Windows environment: a batch file
# sets it and starts the program, waiting for its status. The program's
# message boxes are traced (the msgbox channel names their text) into its
# log, where the box's text is read back.
program_debug=-all,+msgbox launch_program "$(winpath "$exe")" "$(winpath "$data")"

wait_for 60 window_open || fail "the window did not open"
wid=$(find_window)
wait_for 30 client_origin "$wid" "$work/origin.png" || fail "the window's design was not found (see $work/origin.png)"
sleep 1

click() {  # click X Y: design coordinates, client pixels of the window
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
  sleep 0.4
}
type_into() {  # type_into X Y TEXT: replaces the edit box's text
  click "$1" "$2"
  xdotool key --clearmodifiers End shift+Home BackSpace
  xdotool type --delay 30 "$3"
}
shoot() {
  sleep 0.8
  import -window root "$work/$1.png" || fail "screenshot $1 failed"
}
boxes() { xdotool search --name '^Wagewright$' 2>/dev/null | wc -l; }
box_open() { [ "$(boxes)" -ge 1 ]; }
no_box() { [ "$(boxes)" -eq 0 ]; }

# The name was typed over: the window asks whether to replace the project
# or save a new one; Return takes Yes, its default (replace).
replace_asked() { [ -n "$(xdotool search --name '^Replace or Save as New$' 2>/dev/null | head -n 1)" ]; }
answer_replace() {
  wait_for 20 replace_asked || fail "no question before the renamed project's Save"
  xdotool windowfocus "$(xdotool search --name '^Replace or Save as New$' | head -n 1)" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers Return
  wait_for 20 sh -c "! xdotool search --name '^Replace or Save as New\$' >/dev/null" ||
    fail "the replace question did not close"
}

# The Projects page opens on the first project; its name is being edited
# when the command line saves.
click 107 272
type_into 700 255 "Harbor Pump Station East"
shoot window_editing
ww_cli project add name="Added By The Command Line" >/dev/null ||
  fail "the command line could not add its project beside the window (see $work/cli.err)"
expect_count '"name": "Added By The Command Line"' 1 "the command line's project"
before=$(cat "$records")

click 701 710
answer_replace
wait_for 20 box_open || fail "no message box after the window's Save"
shoot refused_box
message="The records were changed by another Wagewright window or command since you opened them. Your last change was not saved; the current records are now shown."
grep -qF "$message" "$work/program.log" ||
  fail "the box does not show the refusal (traced boxes in $work/program.log)"
grep -qF "Operation could not be completed" "$work/program.log" &&
  fail "the refusal came with the failure box's prefix"
[ "$(cat "$records")" = "$before" ] || fail "records.json changed after the refused save"
expect_count '"name": "Harbor Pump Station East"' 0 "the refused save"

dismiss_box() {  # dismiss_box WHAT: Return on the message box, which closes
  local box
  box=$(xdotool search --name '^Wagewright$' | head -n 1)
  xdotool windowfocus "$box" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers Return
  wait_for 20 no_box || fail "the message box $1 did not close"
}
dismiss_box "of the refused save"
shoot reloaded

# The page shows the records as they are now: the first project, chosen
# afresh; its save goes through and keeps the command line's project.
type_into 700 255 "Harbor Pump Station East"
click 701 710
answer_replace
has_east() { [ "$(count_in_records '"name": "Harbor Pump Station East"')" -eq 1 ]; }
wait_for 20 has_east || fail "the window's save after the reload did not reach records.json"
expect_count '"name": "Added By The Command Line"' 1 "the save after the reload"
expect_count '"name": "Harbor Pump Station"' 0 "the save after the reload (the first project renamed)"
box_open && fail "a message box after the save that followed the reload"
shoot saved_after_reload

# A backup after the command line saved again holds the records as the
# command line left them, not the window's, and the box says they were read
# again.
ww_cli project add name="Added Before The Backup" >/dev/null ||
  fail "the command line could not add its project before the backup (see $work/cli.err)"
expect_count '"name": "Added Before The Backup"' 1 "the command line's project before the backup"
backup="$work/backup.json"
click 107 586
click 370 270
choose_file "Create Backup" "$work/backup" "Create Backup File"
wait_for 20 box_open || fail "no message box after Create Backup File"
shoot backup_box
message="The records were changed by another Wagewright window or command since you opened them. The current records are now shown, and the backup holds them."
grep -qF "$message" "$work/program.log" ||
  fail "the backup's box does not say the records were read again (traced boxes in $work/program.log)"
cmp -s "$backup" "$records" || fail "the backup does not hold records.json as the command line left it"
dismiss_box "of the backup"

xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
wait_for 30 test -s "$work/status" || fail "the program did not end after Alt+F4"
wait "$app_pid"
status=$(cat "$work/status")
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "wine_two_writers: passed (screenshots in $work)"
