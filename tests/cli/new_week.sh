#!/usr/bin/env bash
# week add starts where the project is (the week after its last one, with
# the next payroll number and that week's official), and a new week that
# would take a payroll number or week ending the project has is refused,
# as is a copy of a week that is not the project's last.
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/Données"
run sample

# A project without weeks: today and payroll 1.
run project add name="Empty Lot"
empty=$out
run week add "$empty"
run show "$out"
expect_contains "$out" "\"ending\": \"$(date +%F)\"" "first week of a project"
expect_contains "$out" '"payroll_no": "1"' "first week of a project"

# week add starts after the project's last week: 2026-10-30, payroll 2,
# the sample week's official.
run week add project-demo
next=$out
run show "$next"
for want in '"ending": "2026-10-30"' '"payroll_no": "2"' '"certifying_name": "Jordan Placeholder"' \
  '"certifying_title": "Payroll Manager"'; do
  expect_contains "$out" "$want" "week add"
done

# A stray payroll 1 is refused before anything is stored.
keep "$records"
expect_status 1 "$cli" --data "$d" week add project-demo payroll_no=1
expect_equal "$errout" "The week ending 2026-10-23 of this project also has payroll number 1." "stray week"
same "$records" "a stray payroll 1"
expect_status 1 "$cli" --data "$d" week copy week-demo
expect_equal "$errout" "The week ending 2026-10-30 of this project also has payroll number 2. Payroll 2 of \
this project also ends on 2026-10-30." "copy of a week not the last"
same "$records" "week copy of the first week"

finish
