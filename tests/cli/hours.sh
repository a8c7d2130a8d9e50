#!/usr/bin/env bash
# hours: the Timesheet page's grid printed, and its Save Hours with the
# worker page's rules and refusals.
source "$(dirname "$0")/lib.bash" "$@"
d=$(hostpath "$work/data")
run() { expect_status "$1" "$cli" --data "$d" "${@:2}"; }

run 0 sample
run 0 hours 2026-10-23
heading=$(head -n 1 <<<"$out")
expect_equal "$(cut -f 1-5 <<<"$heading")" $'Row\tWorker\tClassification\tSa 10/17 ST\tSa 10/17 OT' "heading"
expect_equal "$(cut -f 16-20 <<<"$heading")" $'Fr 10/23 ST\tFr 10/23 OT\tST\tOT\tTotal' "heading end"
expect_equal "$(sed -n 2p <<<"$out" | cut -f 1-4,18-20)" $'1\tAlex Sample\tElectrician\t8\t40.00\t2.00\t42.00' "row 1"
expect_equal "$(tail -n 1 <<<"$out" | cut -f 1,4,18-20)" $'Total\t20.00\t98.00\t2.00\t100.00' "day totals"

# Weekdays and day numbers; ST alone keeps the overtime, /OT alone the
# straight time; two rows in one save.
run 0 hours week-demo --set 1 sa=7.5 su=8/2 day3=/1 --set 3 FR=6
expect_equal "$out" "Hours saved."
run 0 show week-demo
expect_contains "$out" '"day1_st": "7.5"'
expect_contains "$out" '"day2_ot": "2"'
run 0 hours 2026-10-23
expect_equal "$(sed -n 2p <<<"$out" | cut -f 4-9,18-20)" $'7.5\t0\t8\t2\t8\t1\t39.50\t5.00\t44.50' "row 1 saved"
expect_equal "$(sed -n 4p <<<"$out" | cut -f 16,18)" $'6\t26.00' "row 3 saved"

run 0 hours 2026-10-23 --json
expect_contains "$out" '"days": ['
expect_contains "$out" '"Sa 10/17"'

before=$(cat "$work/data/records.json")
run 1 hours week-demo --set 2 tu=20/5
expect_equal "$errout" "Row 2 (Blair Example): Tu 10/20 exceeds 24 hours (ST plus OT)"
run 1 hours week-demo --set 4 sa=1
expect_equal "$errout" "Row 4: the week has 3 worker rows."
run 1 hours 2099-01-01
expect_equal "$errout" "Select and save a payroll week first."
run 2 hours week-demo --set 1 sat=8
run 2 hours week-demo --set x sa=8
run 2 hours week-demo --set 1
run 2 hours
expect_equal "$(cat "$work/data/records.json")" "$before" "records after the refusals"
finish
