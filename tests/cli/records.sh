#!/usr/bin/env bash
# list, sample and summary on fresh data folders; exit statuses.
source "$(dirname "$0")/lib.bash" "$@"
d="$work/data"

expect_status 0 "$cli" --data "$d" list
expect_equal "$out" $'PROJECTS\nWEEKS' "empty list"

expect_status 0 "$cli" --data "$d" sample
expect_equal "$out" "Sample records added: 1 project, 3 employees, 1 week." "sample"
first=$(cat "$d/records.json")
expect_status 0 "$cli" --data "$d" sample
expect_contains "$out" "nothing was added"
expect_equal "$(cat "$d/records.json")" "$first" "second sample merge changes nothing"

expect_status 0 "$cli" --data "$d" list
expect_contains "$out" $'week-demo\t2026-10-23\t1\t'
expect_contains "$out" $'\t3'

# The sample week's figures, by id and by ending date.
expect_status 0 "$cli" --data "$d" summary week-demo --json
json=$out
for kv in '"st_hours": "40.00"' '"hours": "42.00"' '"fringe_cash": "126.00"' '"fringe_credit": "168.00"' \
          '"gross_project": "1502.00"' '"total_deductions": "339.90"' '"net_pay": "1162.10"' \
          '"gross_all_calc": "1200.00"' '"net_pay": "988.20"'; do
  expect_contains "$json" "$kv" "summary --json"
done
expect_status 0 "$cli" --data "$d" summary 2026-10-23 --json
expect_equal "$out" "$json" "summary by ending date"
expect_status 0 "$cli" --data "$d" summary week-demo
expect_contains "$out" $'Sample, Alex\tElectrician\t40.00\t2.00\t42.00\t1502.00\t1502.00\t339.90\t1162.10'

# Output that cannot be written (a full disk) is a failure, not a silent success.
for args in "summary week-demo --json" "list" "--help"; do
  # shellcheck disable=SC2086
  "$cli" --data "$d" $args >/dev/full 2>"$work/err"
  expect_equal "$?" 1 "exit status of '$args' into a full disk"
  expect_equal "$(cat "$work/err")" "write error" "stderr of '$args' into a full disk"
done

# Refusals and usage errors.
expect_status 1 "$cli" --data "$d" summary no-such-week
expect_equal "$errout" "Select and save a payroll week first." "unknown week"
expect_status 2 "$cli" --data "$d" summary
expect_contains "$errout" "usage:"
expect_status 2 "$cli" --data "$d" frobnicate
expect_status 2 "$cli" --data
expect_status 0 "$cli" --help

# A week that no longer validates is refused with the validation message.
sed -i 's/"payroll_no": 1/"payroll_no": 0/' "$d/records.json"
expect_status 1 "$cli" --data "$d" summary week-demo
expect_equal "$errout" "payroll number must be 1 to 99999" "invalid week"

# A corrupt records.json is refused and left as it is.
echo "{broken" >"$d/records.json"
expect_status 1 "$cli" --data "$d" list
expect_equal "$(cat "$d/records.json")" "{broken" "corrupt file untouched"
# The message names the file by its full path: the user may not know where
# the data folder is.
expect_equal "$errout" "$(cd "$d" && pwd)/records.json: invalid JSON at byte 1: syntax error" "corrupt file message"

# A records.json that is there but cannot be read is not a first run: the
# command stops, naming the file and the reason, and writes nothing.
rm "$d/records.json"
mkdir "$d/records.json"
expect_status 1 "$cli" --data "$d" sample
expect_equal "$errout" "read $d/records.json: Is a directory" "records.json a folder"
# records.lock stays from the earlier saves.
expect_equal "$(ls -A "$d")" "records.json
records.lock" "nothing written beside it"
rmdir "$d/records.json"
if [ "$(id -u)" -ne 0 ]; then  # root reads a file of any mode
  printf '{"projects": []}' >"$d/records.json"
  chmod 000 "$d/records.json"
  expect_status 1 "$cli" --data "$d" sample
  expect_equal "$errout" "open $d/records.json: Permission denied" "records.json without access"
  chmod 600 "$d/records.json"
  expect_equal "$(cat "$d/records.json")" '{"projects": []}' "unreadable file untouched"
fi

finish
