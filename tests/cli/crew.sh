#!/usr/bin/env bash
# week crew: the workers of the project's previous week put on a week, as
# Add Worker makes each row; the apprentice's values from the employee
# record come with her; refusals.
source "$(dirname "$0")/lib.bash" "$@"
d=$(hostpath "$work/data")
mkdir -p "$work/data"
run() { expect_status 0 "$cli" --data "$d" "$@"; }

run project add name="Harbor Pump Station" number=HP-1
project=$out
run employee add first_name=Ana last_name=Lopez worker_id=1234 classification=Carpenter status=J st_rate=40
ana=$out
run employee add first_name=Dee last_name=Quinn classification="Electrician Apprentice" status=RA st_rate=24 \
  apprentice_level=2 apprentice_program="IBEW JATC" apprentice_agency=OA
dee=$out
run week add "$project" ending=2026-12-11 payroll_no=1
first=$out
run worker add "$first" "$ana"
run worker add "$first" "$dee"
run worker set "$first" 1 day1_st=8
run week copy "$first"
second=$out
run worker remove "$second" 2

run week crew "$second"
expect_equal "$out" "Added 1 worker(s) from the week ending 2026-12-11." "the crew's message"
run show "$second"
expect_contains "$out" '"apprentice_program": "IBEW JATC"'
expect_contains "$out" '"apprentice_level": "2"'

expect_status 1 "$cli" --data "$d" week crew "$second"
expect_contains "$errout" "Every worker of the week ending 2026-12-11 is on this week already."
expect_status 1 "$cli" --data "$d" week crew "$first"
expect_contains "$errout" "This project has no earlier week to take the crew from."
expect_status 2 "$cli" --data "$d" week crew
finish
