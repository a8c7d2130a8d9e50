#!/usr/bin/env bash
# Dates as the window's date boxes take them: M/D/YYYY and M/D/YY beside
# YYYY-MM-DD, stored and printed as YYYY-MM-DD.
source "$(dirname "$0")/lib.bash" "$@"
data="$work/data"
mkdir -p "$data"
d=$(hostpath "$data")
run() { expect_status 0 "$cli" --data "$d" "$@"; }

run sample
run week add project-demo ending=3/5/27 payroll_no=20
week=$out
run show 3/5/2027
expect_contains "$out" '"ending": "2027-03-05"' "the week added with a typed ending"
expect_contains "$out" "\"id\": \"$week\""
run labour project-demo --from 10/1/26 --to 10/31/2026 -o "$d/october.csv"
expect_contains "$(cat "$data/october.csv")" "Week endings,2026-10-01 to 2026-10-31" "the range as typed"
keep "$data/records.json"
expect_status 1 "$cli" --data "$d" week add project-demo ending=2/30/27 payroll_no=21
expect_equal "$errout" "enter week ending as YYYY-MM-DD" "a day that does not exist"
same "$data/records.json" "a refused week ending"

finish
