# Validate's findings window in the real window: sourced by wine_window.sh,
# whose click, shoot, wait_for and fail it uses.

# The findings window ("Validation — <project>, week ending <date>").
findings_window() { xdotool search --name '^Validation ' 2>/dev/null | head -n 1; }
findings_open() { [ -n "$(findings_window)" ]; }
findings_closed() { ! findings_open; }

# findings_click X Y [REPEAT]: a click at a design point of the findings
# window's client area (900 x 600), found from its X window. Should the
# window come with a frame, the client area sits inside it at the bottom,
# the side borders equal.
findings_click() {
  local w X Y WIDTH HEIGHT SCREEN border left top
  w=$(findings_window)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  border=$(( WIDTH > 900 ? (WIDTH - 900) / 2 : 0 ))
  left=$((X + border))
  top=$(( HEIGHT > 600 ? Y + HEIGHT - 600 - border : Y ))
  xdotool mousemove $((left + $1)) $((top + $2)) click --repeat "${3:-1}" --delay 120 1
  sleep 0.4
}

# close_findings WHAT [SHOT]: waits for Validate's window, takes the
# screenshot SHOT of it when asked, and closes it with Escape (its Cancel).
close_findings() {
  wait_for 60 findings_open || fail "$1: no findings window"
  [ -z "${2:-}" ] || shoot "$2"
  xdotool windowfocus "$(findings_window)" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers Escape
  wait_for 60 findings_closed || fail "$1: the findings window did not close"
}

# On the weekly page of the sample week, scrolled to Validate Payroll: the
# window lists every finding, its Close button closes it, and a
# double-click on a finding of a worker's row opens that worker's page.
# Leaves the weekly page as it found it.
findings_steps() {
  click 1179 687
  wait_for 60 findings_open || fail "Validate Payroll: no findings window"
  shoot findings_window
  local title
  title=$(xdotool getwindowname "$(findings_window)")
  [ "$title" = "Validation — Example Library Renovation (Sample), week ending 2026-10-23" ] ||
    fail "the findings window's title is '$title'"
  findings_click 805 560  # Close
  wait_for 30 findings_closed || fail "Close did not close the findings window"
  # The third finding is the first of a row (Row 1 (Alex Sample): Enter
  # actual total gross pay ...): a double-click opens Alex Sample's page.
  click 1179 687
  wait_for 60 findings_open || fail "Validate Payroll again: no findings window"
  findings_click 300 92 2
  wait_for 30 findings_closed || fail "a double-click on a row's finding did not open its worker"
  shoot findings_worker
  click 107 429
  page_down
}
