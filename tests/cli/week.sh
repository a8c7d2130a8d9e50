#!/usr/bin/env bash
# A payroll week made from nothing through the command line, in a data
# folder whose path has a space and an accent: project, employees, week,
# workers, hours, certifying official; then check, PDF, preview and Copy
# Next Week, backup and restore. test.sh runs it against the Windows build under Wine as well.
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/Payroll data/José"

run project add name="Rivera Clinic Annex" number=C-17 contractor="Ávila Builders LLC" \
  contractor_type=Prime business_address="12 Oak St, Springfield" \
  location="400 Elm Ave, Springfield" wage_determination="WD IL20240001 mod 3"
project=$out
run employee add first_name=Ana last_name=Núñez worker_id=1234 classification=Carpenter status=J \
  st_rate=40 ot_rate=60 fringe_credit_rate=5 fringe_plan_name="Carpenters Fund"
ana=$out
run employee add first_name=Ben last_name=Ito worker_id=5678 classification=Laborer status=J st_rate=25 \
  ot_rate=37.50 cash_fringe_rate=3
ben=$out
run week add "$project" ending=2024-12-28 payroll_no=7 certifying_name="Lee Park" \
  certifying_title=Owner
week=$out
run week set "$week" certifying_phone=555-0100 certifying_email=lee@example.com
expect_equal "$out" "" "week set prints nothing"
run worker add "$week" "$ana"
expect_equal "$out" "1" "first row"
run worker add "$week" "$ben"
expect_equal "$out" "2" "second row"
run worker set "$week" 1 day1_st=8 day2_st=8 day3_st=8 day4_st=8 day5_st=8 day6_ot=2 \
  gross_all=1720 tax_withheld=210 fica=131.58 fringe_plan_type=Health fringe_plan_number=P-9 \
  fringe_plan_funded=Funded required_basic_rate=40 required_fringe_rate=5
expect_equal "$out" "Worker details saved." "worker saved"
run worker set "$week" 2 day1_st=4 day2_st=4 day3_st=4 day4_st=4 day5_st=4 gross_all=560 \
  tax_withheld=40 fica=39.17 required_basic_rate=25 required_fringe_rate=3

# Every record got an id of its kind, and list --json names them.
expect_contains "$project" "project-"
expect_contains "$ana$ben" "emp-"
expect_contains "$week" "week-"
run list --json
for want in "\"id\": \"$project\"" "\"last_name\": \"Núñez\"" "\"id\": \"$ben\"" \
  "\"project_id\": \"$project\"" '"payroll_no": "7"' '"workers": 2'; do
  expect_contains "$out" "$want" "list --json"
done

run summary "$week"
expect_contains "$out" $'Núñez, Ana\tCarpenter\t40.00\t2.00\t42.00\t1720.00'
expect_contains "$out" $'Ito, Ben\tLaborer\t20.00\t0.00\t20.00\t560.00'
run check "$week" --json
expect_contains "$out" '"errors": []' "check"
expect_contains "$out" '"ok": true' "check"

run pdf "$week" -o "$(hostpath "$work/Week 7.pdf")"
expect_status 0 qpdf --check "$work/Week 7.pdf"
expect_status 0 pdftotext -layout -f 1 -l 1 "$work/Week 7.pdf" -
for want in "Rivera Clinic Annex" "Ávila Builders LLC" "Núñez" "1720.00" "2024-12-28"; do
  expect_contains "$out" "$want" "page 1"
done
run preview "$week"
preview=$(unixpath "$out")
expect_equal "$preview" "$data/WH347_Preview_2024-12-28.pdf" "preview path"
expect_status 0 qpdf --check "$preview"

# Copy Next Week: seven days on, the next payroll number, hours and pay
# amounts back to zero, rates and plan kept; the source unchanged.
run week copy "$week"
next=$out
run show "$next"
shown=$out
for want in '"ending": "2025-01-04"' '"payroll_no": "8"' '"tax_withheld": "0"' '"gross_all": "0"' \
  '"st_rate": "40"' '"fringe_plan_number": "P-9"' '"certifying_name": "Lee Park"'; do
  expect_contains "$shown" "$want" "copied week"
done
expect_equal "$(grep -cE '"day[1-7]_(st|ot)": "0"' <<<"$shown")" 28 "zeroed day hours"
run show 2024-12-28
expect_contains "$out" '"day1_st": "8"' "source week"
run list
expect_contains "$out" $'\t2025-01-04\t8\tRivera Clinic Annex\t2' "list row of the copy"

# Backup, a change, restore: records.json byte for byte as at the backup.
cp "$data/records.json" "$work/at-backup.json"
backup="$work/Sauvegarde été.json"
run backup "$(hostpath "$backup")"
expect_equal "$(head -n 1 <<<"$out")" "Backup saved:" "backup message"
expect_equal "$(unixpath "$(tail -n 1 <<<"$out")")" "$backup" "backup path"
expect_status 0 cmp "$backup" "$work/at-backup.json"
expect_status 1 "$cli" --data "$d" backup "$(hostpath "$backup")"
expect_contains "$errout" "already exists; add --force to replace it."
run backup "$(hostpath "$backup")" --force
run project add name="Second Site"
run restore "$(hostpath "$backup")"
expect_equal "$out" "Backup restored." "restore message"
expect_status 0 cmp "$data/records.json" "$work/at-backup.json"

finish
