# A week done with the keyboard alone, as a clerk who knows the menus and
# keys would: the File menu opened with Alt+F, a new week with Ctrl+N saved
# with Ctrl+S, a worker added from the Week menu, the Timesheet with Ctrl+T
# typed and left by Tab to Save Hours, Validate with F7 (its findings window
# closed with Escape) and Save WH-347 PDF
# with Ctrl+P. records.json is checked after each step; the menu and the status
# bar are shot. Sourced by wine_window.sh, which defines wait_records,
# shoot, answer, winpath, crop and the rest.

# weeks_of NAME: the number of weeks of the project of that name.
weeks_of() {
  python3 -c 'import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
p = [p["id"] for p in d["projects"] if p.get("name") == sys.argv[2]]
print(sum(1 for w in d["weeks"] if w.get("project_id") in p))' "$records" "$1"
}
# newest_week KEY: a key of the newest week of records.json, or with KEY
# "entries" its worker count, or "day1_st" its first worker's hours.
newest_week() {
  python3 -c 'import json, sys
w = json.load(open(sys.argv[1], encoding="utf-8"))["weeks"][-1]
k = sys.argv[2]
if k == "entries": print(len(w.get("entries") or []))
elif k == "day1_st": print((w.get("entries") or [{}])[0].get("day1_st", ""))
elif k == "pdfs": print(len(w.get("pdf_history") or []))
else: print(w.get(k, ""))' "$records" "$1"
}
newest_is() { [ "$(newest_week "$1")" = "$2" ]; }
expect_newest() {  # expect_newest KEY VALUE WHAT
  wait_for 20 newest_is "$1" "$2" || fail "$3: the newest week's $1 is '$(newest_week "$1")', expected '$2'"
}
# A window of one of these titles (the save dialog's title may name its
# action).
first_window() {
  local t w
  for t in "$@"; do
    w=$(xdotool search --name "^$t\$" 2>/dev/null | tail -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
  done
  return 1
}
frame_keys() { xdotool key --clearmodifiers --delay 120 "$@"; sleep 0.5; }

frame_keyboard_week() {
  local weeks_before
  weeks_before=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1], encoding="utf-8"))["weeks"]))' "$records")
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  sleep 0.5

  # Alt+F opens the File menu; Esc twice closes it again.
  frame_keys alt+f
  shoot frame_file_menu
  frame_keys Escape Escape

  # Ctrl+N: a new week of the current project with its next ending and
  # payroll number filled in; Tab into the form, Ctrl+S saves it.
  frame_keys ctrl+n
  frame_keys Tab
  frame_keys ctrl+s
  python3 - "$records" "$weeks_before" <<'PY' || fail "Ctrl+N, Ctrl+S: no new week in records.json"
import json, sys, time
for _ in range(100):
    if len(json.load(open(sys.argv[1], encoding="utf-8"))["weeks"]) == int(sys.argv[2]) + 1: sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
PY
  local ending
  ending=$(newest_week ending)
  echo "keyboard week: ending $ending, payroll $(newest_week payroll_no)"

  # The Week menu's Add Worker (Alt+W, A): the first employee of the
  # drop-down.
  frame_keys alt+w
  shoot frame_week_menu
  frame_keys a
  expect_newest entries 1 "Week > Add Worker"

  # Ctrl+T: the Timesheet, its first cell active; 8 hours, then Tab along
  # the row's 14 cells and on out of the grid to Save Hours, pressed with
  # the space bar.
  frame_keys ctrl+t
  xdotool type --delay 60 8
  local i
  for i in $(seq 1 14); do xdotool key --clearmodifiers Tab; sleep 0.15; done
  sleep 0.4
  shoot frame_save_hours_focused
  frame_keys space
  wait_window Wagewright "Save Hours by the keyboard"
  answer Wagewright "Save Hours by the keyboard"
  expect_newest day1_st 8 "Tab to Save Hours, space"

  # F7: Validate of the open week.
  frame_keys F7
  close_findings "Validate by F7" frame_f7_findings
  starts_with "$report" $'Wagewright v3.1 - Payroll Validation\r\nProject: Harbor Pump Station\r\nWeek ending: '"$ending"$'\r\n' ||
    fail "F7: Last_Validation_Report.txt is not the keyboard week's"

  # Ctrl+P: Save WH-347 PDF, as its button does. This project lacks what
  # the form requires (its location, the contractor's address, the wage
  # determination), so the save is refused with the corrections before any
  # dialog, and nothing is recorded.
  frame_keys ctrl+p
  wait_window Wagewright "Save WH-347 PDF by Ctrl+P"
  shoot frame_pdf_refused
  answer Wagewright "Save WH-347 PDF by Ctrl+P"
  first_window "Save WH-347 PDF" "Save File" >/dev/null && fail "Ctrl+P: a save dialog for a week the PDF refuses"
  expect_newest pdfs 0 "Ctrl+P refused"

  # The title names the week; the status bar counts the records and says
  # the week is saved.
  case "$(window_title)" in
    "Harbor Pump Station — week ending $ending, payroll "*" — Wagewright") ;;
    *) fail "the title is '$(window_title)', not the keyboard week's" ;;
  esac
  shoot frame_status
  convert "$work/frame_status.png" -crop "${win_w}x$((frame_bottom + 4))+$win_x+$((win_y + win_h - frame_bottom - 4))" +repage \
    "$work/frame_status_bar.png"
}
