#!/usr/bin/env bash
# wagewright-cli ratios: a project's apprenticeship ratios set, shown,
# removed and refused; kept by a project save and by backup and restore;
# a project without them writes records.json as before.
source "$(dirname "$0")/lib.bash" "$@"
data=$(hostpath "$work/data")
records=$work/data/records.json

expect_status 0 "$cli" --data "$data" project add name=Tower
project=$out
expect_status 0 "$cli" --data "$data" ratios "$project"
expect_equal "$out" "No apprentice ratios yet"
expect_status 0 "$cli" --data "$data" ratios "$project" --json
expect_equal "$out" "$(printf '{\n  "project": "%s",\n  "ratios": []\n}' "$project")" "no ratios as JSON"
without=$(cat "$records")

expect_status 0 "$cli" --data "$data" ratios set "$project" Carpenter 1:3
expect_equal "$out" "Apprentice ratio saved."
expect_status 0 "$cli" --data "$data" ratios set "$project" "Electrician" "1:1 then 1:3"
expect_status 0 "$cli" --data "$data" ratios set "$project" "carpenter apprentice" " 1 : 2 "
expect_status 0 "$cli" --data "$data" ratios "$project"
expect_equal "$out" $'carpenter apprentice\t1:2\t1 apprentice per 2 journeyworkers\nElectrician\t1:1 then 1:3\t1 apprentice for the first journeyworker, then 1 per 3 more' "ratios"
expect_status 0 "$cli" --data "$data" ratios "$project" --json
expect_contains "$out" '"craft": "Electrician",'
expect_contains "$out" '"ratio": "1:1 then 1:3",'
expect_contains "$out" '"words": "1 apprentice for the first journeyworker, then 1 per 3 more"'
json=$out

# Refusals change nothing; usage errors are status 2.
before=$(cat "$records")
expect_status 1 "$cli" --data "$data" ratios set "$project" Glazier 1/3
expect_contains "$errout" 'invalid ratio "1/3": write apprentices:journeyworkers, such as 1:3'
expect_status 1 "$cli" --data "$data" ratios set "$project" " " 1:3
expect_equal "$errout" "Enter the craft."
expect_status 1 "$cli" --data "$data" ratios remove "$project" Glazier
expect_equal "$errout" 'No apprentice ratio for "Glazier".'
expect_status 1 "$cli" --data "$data" ratios no-such-project
expect_equal "$errout" "Project not found."
expect_status 2 "$cli" --data "$data" ratios
expect_status 2 "$cli" --data "$data" ratios set "$project" Glazier
expect_status 2 "$cli" --data "$data" ratios remove "$project" Glazier --json
expect_equal "$(cat "$records")" "$before" "records.json after refusals"

# A project save keeps them; backup and restore carry them.
expect_status 0 "$cli" --data "$data" project set "$project" number=T-1
expect_status 0 "$cli" --data "$data" ratios "$project" --json
expect_equal "$out" "$json" "the ratios after a project save"
expect_status 0 "$cli" --data "$data" backup "$(hostpath "$work/backup.json")"
expect_status 0 "$cli" --data "$data" ratios remove "$project" "CARPENTER"
expect_equal "$out" "Apprentice ratio removed."
expect_status 0 "$cli" --data "$data" ratios remove "$project" "electrician apprentice"
expect_status 0 "$cli" --data "$data" project set "$project" number=
expect_equal "$(cat "$records")" "$without" "records.json with the last ratio removed"
expect_status 0 "$cli" --data "$data" restore "$(hostpath "$work/backup.json")"
expect_status 0 "$cli" --data "$data" ratios "$project" --json
expect_equal "$out" "$json" "the ratios after restore"

finish
