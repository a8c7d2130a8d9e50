#!/usr/bin/env bash
# wagewright-cli import: preview counts, both merges, refusals that leave
# records.json as it was, usage errors.
source "$(dirname "$0")/lib.bash" "$@"
data=$work/data
mkdir -p "$data"
expect_status 0 "$cli" --data "$data" sample

cat >"$data/crew.csv" <<'CSV'
worker_id,first_name,last_name,classification,st_rate
1001,Alex,Sample,Electrician,45.00
,,,,
2001,Dana,New,Laborer,30
2002,Eli,New,Laborer,30
CSV

# Refusals first: exit 1, the error text, records.json unchanged.
before=$(cat "$data/records.json")
printf 'First_Name,last_name,classification\nA,B,C\n' >"$data/misspelled.csv"
printf 'first_name,last_name,classification,st_rate\nA,B,C,-1\n' >"$data/negative.csv"
printf 'first_name,last_name,classification\nA,B,C\nA,B,C\n' >"$data/twice.csv"
printf 'first_name,last_name,classification,day1_st\nA,B,C,25\n' >"$data/late.csv"
printf 'first_name,last_name,classification\n' >"$data/huge.csv"
truncate -s 50000000 "$data/huge.csv"
printf 'first_name,last_name,classification%0399d\n' 0 | tr 0 , >"$data/wide.csv"
cp "$data/crew.csv" "$data/crew.xls"
cp "$data/crew.csv" "$data/crew.xlsx"
while IFS='|' read -r file want; do
  out=$("$cli" --data "$data" import week-demo "$data/$file" --replace 2>&1)
  rc=$?
  expect_equal "$rc" 1 "$file status"
  expect_equal "$(tail -n 1 <<<"$out")" "$want" "$file message"
done <<'CASES'
misspelled.csv|missing required column first_name
negative.csv|negative value for st_rate
twice.csv|import has duplicate worker/classification on row 2
late.csv|row 4: day 1 exceeds 24 hours (ST plus OT)
huge.csv|CSV file exceeds safe size
wide.csv|CSV row has too many columns
crew.xls|Choose an XLSX or CSV file.
crew.xlsx|zip: not a valid zip file
CASES
out=$("$cli" --data "$data" import 1999-01-01 "$data/crew.csv" --keep 2>&1)
expect_equal "$?" 1 "unknown week status"
expect_equal "$out" "Select and save a payroll week first." "unknown week message"
expect_equal "$(cat "$data/records.json")" "$before" "records untouched"

# Usage errors: exit 2.
for args in "week-demo $data/crew.csv" "week-demo $data/crew.csv --keep --replace" "week-demo --keep" \
            "week-demo $data/crew.csv extra --keep"; do
  # shellcheck disable=SC2086
  "$cli" --data "$data" import $args >/dev/null 2>&1
  expect_equal "$?" 2 "usage: $args"
done

# Keeping merge, then the replacing merge of the same file by week ending.
out=$("$cli" --data "$data" import week-demo "$data/crew.csv" --keep)
expect_equal "$?" 0 "keep status"
expect_equal "$out" "File: crew.csv
Rows in file: 3
New workers/classifications: 2
Existing matches: 1
Import complete.
Added: 2
Replaced: 0
Total worker rows: 5" "keep output"
expect_contains "$(cat "$data/records.json")" '"st_rate": "32.00"' "keep kept the rate"

out=$("$cli" --data "$data" import 2026-10-23 "$data/crew.csv" --replace)
expect_equal "$?" 0 "replace status"
expect_equal "$out" "File: crew.csv
Rows in file: 3
New workers/classifications: 0
Existing matches: 3
Import complete.
Added: 0
Replaced: 3
Total worker rows: 5" "replace output"
expect_contains "$(cat "$data/records.json")" '"st_rate": "45.00"' "replace took the rate"

# Excel's "CSV (Comma delimited)" is Windows-1252: read as such, and said.
printf 'first_name,last_name,classification\r\nJos\xe9,N\xfa\xf1ez,Laborer\r\n' >"$data/excel.csv"
out=$("$cli" --data "$data" import week-demo "$data/excel.csv" --keep)
expect_equal "$?" 0 "Windows-1252 status"
expect_equal "$(head -n 3 <<<"$out")" "File: excel.csv
The file is not UTF-8; it was read as Windows-1252.
Rows in file: 1" "Windows-1252 preview"
expect_contains "$(cat "$data/records.json")" '"last_name": "Núñez"' "Windows-1252 name"

# A workbook saved by LibreOffice Calc.
out=$("$cli" --data "$data" import week-demo "$src/tests/fixtures/libreoffice_payroll.xlsx" --keep)
expect_equal "$?" 0 "xlsx status"
expect_equal "$(grep Added <<<"$out")" "Added: 2" "xlsx counts"
expect_contains "$(cat "$data/records.json")" '"classification": "Electrician"' "rich text"

finish
