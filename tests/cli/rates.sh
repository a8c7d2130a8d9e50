#!/usr/bin/env bash
# wagewright-cli rates: a project's wage determination rates imported from
# the two real modifications of one WD, from CSV, set and removed by hand,
# kept by a project save, filled into Add Worker and checked by the review.
source "$(dirname "$0")/lib.bash" "$@"
data=$(hostpath "$work/data")
ww() { cli_run --data "$data" "$@"; }
wd=$src/tests/fixtures/wd

expect_status 0 "$cli" --data "$data" project add name=Tower
project=$out
expect_status 0 "$cli" --data "$data" rates "$project" --json
expect_contains "$out" '"rows": []' "an empty table"

# Without --yes: the preview only.
before=$(cat "$work/data/records.json")
expect_status 0 "$cli" --data "$data" rates import "$project" "$(hostpath "$wd/AZ20240039-mod6.txt")"
expect_contains "$out" "Wage determination: AZ20240039, modification 6 (08/30/2024)"
expect_contains "$out" "Rows: 19"
expect_contains "$out" "added: POWER EQUIPMENT OPERATOR: Crane  basic 36.04  fringe 13.52  (ENGI0428-016 06/01/2023)"
expect_contains "$out" "Nothing imported"
expect_equal "$(cat "$work/data/records.json")" "$before" "records.json after a preview"

expect_status 0 "$cli" --data "$data" rates import "$project" "$(hostpath "$wd/AZ20240039-mod6.txt")" --yes
expect_contains "$out" "Wage rates imported: 19 rows."
expect_status 0 "$cli" --data "$data" rates import "$project" "$(hostpath "$wd/AZ20240039-mod7.txt")" --yes
expect_contains "$out" "Changes (1):"
expect_contains "$out" "changed: IRONWORKER (IRON0075-012): basic 32.00 -> 33.00; date 10/01/2023 -> 08/01/2024"

expect_status 0 "$cli" --data "$data" rates "$project"
expect_contains "$out" "WD AZ20240039, modification 7 (09/06/2024), 19 rows"
expect_contains "$out" $'LABORER:  Pipelayer\t16.77\t1.05\tSUAZ2019-002 06/12/2023\t**'
expect_status 0 "$cli" --data "$data" rates "$project" --json
expect_contains "$out" '"classification": "OPERATOR: Backhoe/Excavator/Trackhoe"'
expect_contains "$out" '"basic": "33.00"'
expect_contains "$out" '"modification": "7"'
json=$out

# Saving the project form keeps the table.
expect_status 0 "$cli" --data "$data" project set "$project" number=C-1
expect_status 0 "$cli" --data "$data" rates "$project" --json
expect_equal "$out" "$json" "the table after a project save"

# By hand: change, add, remove; refusals change nothing.
expect_status 0 "$cli" --data "$data" rates set "$project" "ironworker" basic=34 fringe=18.91
expect_contains "$out" "Wage rate saved."
expect_status 0 "$cli" --data "$data" rates set "$project" "Millwright" basic=41.20 fringe=21.875
before=$(cat "$work/data/records.json")
expect_status 1 "$cli" --data "$data" rates set "$project" "X" basic=abc fringe=1
expect_contains "$errout" 'basic: invalid amount "abc"'
expect_status 1 "$cli" --data "$data" rates remove "$project" "NO SUCH"
expect_status 1 "$cli" --data "$data" rates "no-such-project"
expect_contains "$errout" "Project not found."
expect_status 2 "$cli" --data "$data" rates set "$project" "X" basic=1
expect_status 2 "$cli" --data "$data" rates
expect_equal "$(cat "$work/data/records.json")" "$before" "records.json after refusals"
expect_status 0 "$cli" --data "$data" rates remove "$project" "MILLWRIGHT"
expect_status 0 "$cli" --data "$data" rates "$project"
expect_contains "$out" $'IRONWORKER\t34.00\t18.91'
expect_equal "$(grep -c MILLWRIGHT <<<"$out")" 0 "removed row"

# A worker whose classification is on the table gets its rates; the review
# compares wages instead of asking for the rates.
expect_status 0 "$cli" --data "$data" employee add first_name=Ana last_name=Ruiz worker_id=7 status=J \
  classification=electrician st_rate=30
employee=$out
expect_status 0 "$cli" --data "$data" employee add first_name=Bo last_name=Lee worker_id=8 status=J \
  classification=Welder st_rate=30
welder=$out
expect_status 0 "$cli" --data "$data" week add "$project" ending=2025-01-04
week=$out
expect_status 0 "$cli" --data "$data" worker add "$week" "$employee"
expect_status 0 "$cli" --data "$data" worker add "$week" "$welder"
expect_status 0 "$cli" --data "$data" worker set "$week" 1 day1_st=8
expect_status 0 "$cli" --data "$data" worker set "$week" 2 day1_st=8
expect_status 0 "$cli" --data "$data" show "$week"
expect_contains "$out" '"required_basic_rate": "36.56"'
expect_contains "$out" '"required_fringe_rate": "15.16"'
expect_status 1 "$cli" --data "$data" check "$week"
expect_contains "$out" 'Row 1 (Ana Ruiz): entered base wage $30.00/hr below entered required basic $36.56/hr'
expect_contains "$out" 'Row 2 (Bo Lee): classification "Welder" is not on the project'"'"'s wage determination'
expect_equal "$(grep -c 'Row 1 (Ana Ruiz): applicable basic/fringe prevailing rates not entered' <<<"$out")" 0 \
  "rates not entered"

# CSV, and a file that is neither.
printf 'classification,basic,fringe\nELECTRICIAN,40.00,16.00\n' >"$work/rates.csv"
expect_status 0 "$cli" --data "$data" rates import "$project" "$(hostpath "$work/rates.csv")" --yes
expect_contains "$out" "changed: ELECTRICIAN: basic 36.56 -> 40.00; fringe 15.16 -> 16.00; source ELEC0640-002 07/01/2024 -> entered by hand"
printf 'hello\n' >"$work/notes.txt"
expect_status 1 "$cli" --data "$data" rates import "$project" "$(hostpath "$work/notes.txt")"
expect_contains "$errout" "rates worksheet needs the columns classification, basic, fringe"

finish
