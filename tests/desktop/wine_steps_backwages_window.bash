# Sourced by wine_window.sh. The Back Wages page from the Reports page, as a
# new user would try it: the first project (its week ending 2026-12-18
# holds Cy Ode, an electrician whose required rates came from the wage
# rates, paid $40.00 with no fringe against $36.56 + $15.16, and the
# apprentice beyond the ratio) chosen in the Reports page's project list,
# all weeks; Back Wages lists what they are owed; Save Correction Payroll
# writes the PDF through the real save dialog (qpdf --check, looked at as a
# picture, the same bytes as the command line's restitution) and the
# workbook (read by openpyxl); Back to Reports. Then the Employees page's
# Fringe Plans for the employee chosen there: $6,000 for a plan year with
# 1,960 other hours typed and saved, the creditable rate shown. Called on
# the Reports page; leaves it there.
backwages_window_steps() {
  local correction="$work/out dir/correction payroll.pdf" book="$work/out dir/correction payroll.xlsx" project
  # The first project in the list, Harbor Pump Station.
  click 1050 585
  xdotool key --clearmodifiers Home Return
  sleep 0.4
  click 1117 696
  shoot backwages_page
  # The page's heading band is drawn where the Reports page had its list.
  expect_pixel "$work/backwages_page.png" 170 474 212,232,254 "active Reports button on the Back Wages page"
  click 1035 770
  choose_file "Save Correction Payroll" "$work/out dir/correction payroll" "Save Correction Payroll"
  wait_window Wagewright "Save Correction Payroll"
  answer Wagewright "Save Correction Payroll"
  starts_with "$correction" "%PDF-" || fail "no correction payroll at $correction"
  qpdf --check "$correction" >"$work/qpdf_correction.log" 2>&1 || fail "qpdf --check of the correction payroll failed"
  pdftoppm -png -r 60 -f 1 -l 1 "$correction" "$work/correction_page" || fail "pdftoppm of the correction payroll"
  local text
  text=$(pdftotext -layout "$correction" -)
  grep -q "Correction Payroll (Back Wages)" <<<"$text" || fail "the correction payroll has no heading"
  grep -q "Ode, Cy" <<<"$text" || fail "the correction payroll does not list the underpaid electrician"
  click 1035 770
  choose_file "Save Correction Payroll" "$book" "Save Correction Payroll as a workbook"
  wait_window Wagewright "Save Correction Payroll as a workbook"
  answer Wagewright "Save Correction Payroll as a workbook"
  # openpyxl as the system's Python has it.
  local py=/usr/bin/python3
  [ -x "$py" ] || py=python3
  "$py" -c 'import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1])
lines = [r for r in wb["Back wages"].iter_rows(min_row=2, values_only=True)]
assert any(r[3] == "Ode" and r[17] > 0 for r in lines), lines
print(wb["Summary"]["B5"].value)' "$book" >"$work/correction_total.txt" || fail "the correction workbook does not read"
  if [ -n "$cli" ]; then
    project=$(python3 -c 'import json, sys
print([p["id"] for p in json.load(open(sys.argv[1], encoding="utf-8"))["projects"] if p["name"] == "Harbor Pump Station"][0])' "$records")
    cp "$records" "$work/cli data/records.json"
    "$cli" --data "$work/cli data" restitution "$project" -o "$work/cli_correction.pdf" >/dev/null ||
      fail "wagewright-cli restitution refused the first project"
    cmp "$correction" "$work/cli_correction.pdf" || fail "the window's correction payroll differs from the command line's"
    "$cli" --data "$work/cli data" restitution "$project" >"$work/cli_correction.txt"
  fi
  click 405 770
  shoot backwages_back

  click 107 317
  click 907 704
  shoot fringe_empty
  type_into 1034 248 "Health Fund"
  type_into 1034 324 "2026"
  type_into 1034 400 "6000"
  type_into 1034 476 "1960"
  click 1034 609
  wait_window Wagewright "Save Contribution"
  answer Wagewright "Save Contribution"
  wait_records '"plan": "Health Fund"' 1 "Save Contribution on the Fringe Plans page"
  shoot fringe_saved
  click 405 770
  click 107 474
}
