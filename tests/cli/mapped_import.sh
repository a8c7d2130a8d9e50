#!/usr/bin/env bash
# import of a time export mapped by its headers: --preview saves nothing,
# --map, the mapping remembered for the next week's file, refusals that leave
# records.json as it was, backup and restore keeping the mapping.
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/data"
run sample
printf 'Date,Person,Job,Regular,Overtime\n10/19/2026,"Sample, Alex",EX-2026-0042,7:45,1\n10/26/2026,"Sample, Alex",EX-2026-0042,8,\n10/20/2026,"Demo, Casey",Other,8,\n' >"$work/time.csv"
f=$(hostpath "$work/time.csv")

keep "$records"
expect_status 1 "$cli" --data "$d" import week-demo "$f" --preview
expect_equal "$errout" "no column names the worker (an employee ID, a name, or first and last names)" "unmapped worker"
expect_status 1 "$cli" --data "$d" import week-demo "$f" --replace --map "Person=wage"
expect_equal "$errout" 'unknown target "wage" for column "Person"' "unknown target"
expect_status 2 "$cli" --data "$d" import week-demo "$f" --replace --map Person
expect_status 2 "$cli" --data "$d" import week-demo "$f" --replace --preview
run import week-demo "$f" --preview --map "Person=name"
expect_contains "$out" '  "Person" -> name (chosen)'
expect_contains "$out" "Rows left out: 1 of another week, 1 of another job"
expect_contains "$out" "  Alex Sample, Electrician: 0.00 0.00 8.75 0.00 0.00 0.00 0.00"
run import week-demo "$f" --preview --json --map "Person=name"
expect_contains "$out" '"other_week": 1'
same "$records" "preview and refusals"

run import week-demo "$f" --replace --map "Person=name"
expect_contains "$out" "Replaced: 1"
run show week-demo
expect_contains "$out" '"day3_st": "7.75"'
run backup "$(hostpath "$work/backup.json")"
run restore "$(hostpath "$work/backup.json")"
# Next week's file from the same tool: no --map needed.
run import week-demo "$f" --keep
expect_contains "$out" '  "Person" -> name (remembered)'
finish
