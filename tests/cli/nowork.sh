#!/usr/bin/env bash
# No-work weeks and the payroll sequence through the command line: week
# nowork, no_work=yes|no in week add and set, show, list (its count field
# and --json), check and pdf; then a duplicate payroll number that check
# and pdf refuse.
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/data"

run sample
run week nowork week-demo
idle=$out
expect_contains "$idle" "week-"
run show "$idle"
for want in '"ending": "2026-10-30"' '"payroll_no": "2"' '"no_work": true' '"final": false' '"entries": []'; do
  expect_contains "$out" "$want" "show of the no-work week"
done
run list
expect_contains "$out" $'\t2026-10-30\t2\tExample Library Renovation (Sample)\tno work' "list count field"
expect_contains "$out" $'\t2026-10-23\t1\tExample Library Renovation (Sample)\t3' "list of a working week"
run list --json
expect_contains "$out" '"no_work": true' "list --json"
expect_contains "$out" '"no_work": false' "list --json"

# Its review and document.
run check "$idle"
expect_contains "$out" "REVIEW THESE ITEMS:"
if grep -q "No workers" <<<"$out"; then expect_equal "No workers in the report" "" "check"; fi
run pdf "$idle" -o "$(hostpath "$work/idle.pdf")"
expect_status 0 qpdf --check "$work/idle.pdf"
expect_status 0 pdftotext -f 1 -l 1 "$work/idle.pdf" -
page1=$(tr -s ' \n' '  ' <<<"$out")
expect_contains "$page1" "NO WORK PERFORMED" "page 1"
expect_contains "$page1" "No work was performed on this project during the week ending 2026-10-30." "page 1"

# The mark set and cleared from the week form.
run week add project-demo ending=2026-11-06 payroll_no=3 no_work=YES
third=$out
run show "$third"
expect_contains "$out" '"no_work": true' "week add no_work=YES"
run week set "$third" no_work=no
run show "$third"
expect_contains "$out" '"no_work": false' "week set no_work=no"
expect_status 1 "$cli" --data "$d" check "$third"
expect_contains "$out" "No workers in weekly payroll" "a cleared mark"
expect_status 2 "$cli" --data "$d" week set "$third" no_work=maybe
expect_contains "$errout" "no_work is yes or no"
run week set "$third" no_work=yes

# Payroll 3 renumbered 2: the sequence finds it, and the PDF is refused.
run week set "$third" payroll_no=2
expect_status 1 "$cli" --data "$d" check "$third" --json
expect_contains "$(tr -d '\n' <<<"$out")" '"errors": [    "The week ending 2026-10-30 of this project also has payroll number 2."  ]'
expect_status 1 "$cli" --data "$d" pdf "$third" -o "$(hostpath "$work/dup.pdf")"
expect_contains "$errout" "- The week ending 2026-10-30 of this project also has payroll number 2."
expect_status 1 test -e "$work/dup.pdf"
# Refused as Copy Next Week is.
expect_status 1 "$cli" --data "$d" week nowork week-none
expect_equal "$errout" "Select and save a payroll week first." "no such week"
expect_status 2 "$cli" --data "$d" week nowork
expect_contains "$errout" "usage: wagewright-cli [--data DIR] week nowork WEEK"

finish
